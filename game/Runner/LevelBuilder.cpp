/*
 * Builds the scene objects of a level from its definition, in three independent steps: the placed
 * objects, the start and end markers, and the terrain. Each step takes the caller's reference to
 * the object it built before, and that reference is how a rebuild finds what to replace. Placed
 * objects go through `PlaceEntry`, whose result tells `LoadLevel` whether to skip an entry or
 * stop. A null definition is handled differently by each step.
 */
#include "game/Runner/LevelBuilder.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/LevelObjects.h"
#include "game/Runner/Spawnable.h"
#include "game/Runner/TerrainGenerator.h"

namespace RizevOderer::Runner {

using engine::GameObject;
using engine::Vector3;

// The result separates two reasons for a null `copy`. With `unusableScale` set, the race refused
// the entry on purpose; without it, there was no template or instantiating gave nothing. The flag
// is set before the early return so that the caller can tell them apart. An editor copy can carry
// the flag and still exist.
LevelBuilder::Placed LevelBuilder::PlaceEntry(const LevelDefinition::SpawnableObject& entry, GameObject& level,
                                              Placing placing) {
    Placed placed;
    if (!entry.SpawnablePrefab) return placed;
    // Reported when the level was loaded; a gate's label rule would divide by the zero.
    placed.unusableScale = !entry.HasUsableScale();
    if (placed.unusableScale && placing == Placing::Race) return placed;
    placed.copy =
        engine::Instantiate(*entry.SpawnablePrefab, entry.Position, engine::Quaternion::Euler(entry.EulerAngles));
    if (!placed.copy) return placed;
    // The level manager is looked up on `level` itself, not through `LevelManager::Instance()`, so
    // a copy joins the level it is placed in. Without a manager there it is still coloured, scaled
    // and parented.
    if (auto* spawnable = placed.copy->GetComponent<Spawnable>()) {
        spawnable->SetBaseColor(entry.BaseColor);
        if (!placed.unusableScale) spawnable->SetScale(entry.Scale);
        if (auto* manager = level.GetComponent<LevelManager>()) manager->AddSpawnable(spawnable);
    }
    placed.copy->transform().SetParent(&level.transform(), true);
    return placed;
}

void LevelBuilder::LoadLevel(const std::shared_ptr<LevelDefinition>& levelDefinition,
                             engine::Ref<GameObject>& levelGameObject) {
    if (!levelDefinition) {
        engine::Log::Error("Invalid Level!");
        return;
    }
    // Comes after the null check, so a call without a definition leaves the previous level
    // standing. During play the old object lives until the frame ends, beside the new one; the
    // reference already points to the new one.
    if (levelGameObject) LevelObjects::Destroy(levelGameObject.Get());
    GameObject* level = GameObject::Create("LevelManager");
    levelGameObject = level;
    auto* levelManager = level->AddComponent<LevelManager>();
    levelManager->SetLevelDefinition(levelDefinition);
    if (!levelDefinition->Spawnables) return;
    // While a level is edited no copy is made here, so the loop ends at the first entry with a template.
    const bool playing = engine::Application::isPlaying();
    for (const LevelDefinition::SpawnableObject& entry : *levelDefinition->Spawnables) {
        if (!entry.SpawnablePrefab) continue;
        if (!playing) break;
        Placed placed = PlaceEntry(entry, *level, Placing::Race);
        // Must be tested before `copy`: a skipped entry has a null copy too, and would otherwise
        // end the loop and lose the entries after it.
        if (placed.unusableScale) continue;
        if (!placed.copy) break;
    }
}

// Unlike `LoadLevel`, this clears the old markers before looking at the definition, so a null
// definition leaves an empty "Level Markers" object.
void LevelBuilder::PlaceLevelMarkers(const std::shared_ptr<LevelDefinition>& levelDefinition,
                                     engine::Ref<GameObject>& levelMarkersGameObject) {
    if (levelMarkersGameObject) LevelObjects::Destroy(levelMarkersGameObject.Get());
    GameObject* markers = GameObject::Create("Level Markers");
    levelMarkersGameObject = markers;
    if (!levelDefinition) return;
    auto place = [&](const std::shared_ptr<engine::Template>& marker, float z) {
        if (!marker) return;
        Vector3 at(marker->position().x, marker->position().y, z);
        if (GameObject* copy = engine::Instantiate(*marker, at, engine::Quaternion::Identity()))
            copy->transform().SetParent(&markers->transform(), true);
    };
    place(levelDefinition->StartPrefab, 0.0f);
    // With a length of 300 and an end template stored at (1, 2, 7), the marker stands at (1, 2,
    // 300); the template's own z is dropped.
    place(levelDefinition->EndPrefab, levelDefinition->LevelLength);
}

void LevelBuilder::CreateTerrain(const std::shared_ptr<LevelDefinition>& levelDefinition,
                                 engine::Ref<GameObject>& terrainGameObject) {
    if (!levelDefinition) return;
    TerrainGenerator::TerrainDimensions dimensions;
    dimensions.Width = levelDefinition->LevelWidth;
    dimensions.Length = levelDefinition->LevelLength;
    dimensions.StartBuffer = levelDefinition->LevelLengthBufferStart;
    dimensions.EndBuffer = levelDefinition->LevelLengthBufferEnd;
    dimensions.Thickness = levelDefinition->LevelThickness;
    TerrainGenerator::CreateTerrain(dimensions, levelDefinition->TerrainMaterial, terrainGameObject);
}

} // namespace RizevOderer::Runner
