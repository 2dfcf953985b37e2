/*
 * Holds one edited level as an independent value, so that keeping or changing one copy leaves the
 * others as they were. The placed objects live in Entries alone, and the list inside the private
 * definition is cleared whenever values are copied in. From splits a definition into these two
 * parts, and ApplyTo and ToDefinition join them again.
 */
#include "game/Editor/LevelState.h"

namespace RizevOderer::Editor {

using Runner::LevelDefinition;

LevelState::LevelState() : m_Level(std::make_shared<LevelDefinition>()) {}

// A memberwise copy would share the definition through its pointer, so an edit to one state would
// show in the other.
LevelState::LevelState(const LevelState& other) : Entries(other.Entries), m_Level(std::make_shared<LevelDefinition>()) {
    m_Level->SaveValues(*other.m_Level);
    m_Level->Spawnables.reset();
}

LevelState& LevelState::operator=(const LevelState& other) {
    if (this == &other) return *this;
    Entries = other.Entries;
    m_Level->SaveValues(*other.m_Level);
    m_Level->Spawnables.reset();
    return *this;
}

LevelState LevelState::From(const LevelDefinition& level) {
    LevelState s;
    s.m_Level->SaveValues(level);
    s.m_Level->Spawnables.reset();
    // Entries without a template are never built; the editor keeps only what it can show.
    if (level.Spawnables)
        for (const auto& e : *level.Spawnables)
            if (e.SpawnablePrefab) s.Entries.push_back(e);
    return s;
}

// The level gets a newly made vector, so later changes to its list don't reach this state's
// Entries.
void LevelState::ApplyTo(LevelDefinition& level) const {
    level.SaveValues(*m_Level);
    level.Spawnables = std::make_shared<std::vector<LevelDefinition::SpawnableObject>>(Entries);
}

std::shared_ptr<LevelDefinition> LevelState::ToDefinition() const {
    auto level = std::make_shared<LevelDefinition>();
    ApplyTo(*level);
    return level;
}

// True when all eight values match exactly; grid settings and entries play no part.
bool LevelState::SameGround(const LevelState& other) const {
    const LevelDefinition &a = *m_Level, &b = *other.m_Level;
    return a.LevelLength == b.LevelLength && a.LevelLengthBufferStart == b.LevelLengthBufferStart &&
           a.LevelLengthBufferEnd == b.LevelLengthBufferEnd && a.LevelWidth == b.LevelWidth &&
           a.LevelThickness == b.LevelThickness && a.TerrainMaterial == b.TerrainMaterial &&
           a.StartPrefab == b.StartPrefab && a.EndPrefab == b.EndPrefab;
}

bool LevelState::SameEntry(const LevelDefinition::SpawnableObject& a, const LevelDefinition::SpawnableObject& b) {
    return a.SpawnablePrefab == b.SpawnablePrefab && a.Position == b.Position && a.EulerAngles == b.EulerAngles &&
           a.Scale == b.Scale && a.BaseColor == b.BaseColor && a.SnapToGrid == b.SnapToGrid;
}

} // namespace RizevOderer::Editor
