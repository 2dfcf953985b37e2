/*
 * Looks through a loaded level for things that spoil a race and turns each into a line of text.
 * `Find` gathers the problems without changing the level, those of the level as a whole first and
 * then those of its entries in list order. `Log` runs `Find` and writes the result as warnings.
 */
#include "game/Runner/LevelCheck.h"

#include "engine/core/Log.h"
#include "engine/data/DataReport.h"
#include "engine/data/Template.h"
#include "game/Runner/LevelDefinition.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace RizevOderer::Runner {

namespace {
/// As a designer writes it: 10, 2.5, -0.25.
std::string Number(float v) {
    // Rounds to three decimals, then %g drops trailing zeros and keeps six significant digits:
    // 2.5004 gives "2.5", 1234.567 gives "1234.57".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::round(v * 1000.0f) / 1000.0f));
    return buf;
}
} // namespace

std::vector<LevelCheck::Problem> LevelCheck::Find(const LevelDefinition& level) {
    std::vector<Problem> problems;
    if (!level.EndPrefab) problems.push_back({-1, "no end marker: the race never ends"});
    if (level.LevelLength == 0.0f) problems.push_back({-1, "length 0: the finish line stands on the start line"});
    if (level.LevelWidth == 0.0f) problems.push_back({-1, "width 0: the runners have no track to run on"});
    if (!level.Spawnables) return problems;
    const float half = level.LevelWidth * 0.5f;
    // The first object on each spot, to name it when another lands there.
    std::map<std::tuple<float, float, float>, int> spots;
    for (size_t i = 0; i < level.Spawnables->size(); ++i) {
        const auto& e = (*level.Spawnables)[i];
        // Entries without a template are not built, so they neither raise a problem nor claim a
        // spot. `index` still counts them, which keeps it equal to the position in the level's
        // list.
        if (!e.SpawnablePrefab) continue;
        const int index = static_cast<int>(i);
        const engine::Vector3 p = e.Position;
        // An entry gets at most one of these two lines; past the finish wins over off the side.
        // The limits themselves are allowed: with width 5 and start buffer 5, x 2.5 and z -5 pass,
        // while x 2.6 or z -5.1 is off the slab.
        if (p.z > level.LevelLength)
            problems.push_back(
                {index, "past the finish line (z " + Number(p.z) + ", length " + Number(level.LevelLength) + ")"});
        else if (std::fabs(p.x) > half || p.z < -level.LevelLengthBufferStart)
            problems.push_back({index, "off the slab (x " + Number(p.x) + ", z " + Number(p.z) + ")"});
        // `try_emplace` keeps the index already stored, so if entries 2, 5 and 7 share a spot, 5
        // and 7 both name 2. Only exactly equal coordinates count as the same spot.
        auto [it, first] = spots.try_emplace({p.x, p.y, p.z}, index);
        if (!first)
            problems.push_back(
                {index, "on the same spot as Spawnables[" + std::to_string(it->second) + "]: one hides the other"});
    }
    return problems;
}

void LevelCheck::Log(const LevelDefinition& level, const std::string& name) {
    for (const Problem& p : Find(level))
        engine::Log::Warning(name + ": " +
                             (p.entry >= 0
                                  ? engine::DataReport::Index("Spawnables", static_cast<size_t>(p.entry)) + ": "
                                  : std::string()) +
                             p.text);
}

} // namespace RizevOderer::Runner
