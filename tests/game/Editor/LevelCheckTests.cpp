/*
 * Checks the level checker against small levels built in memory. Each table case starts from the
 * same problem-free level, makes one change and compares the complete list of found problems, so a
 * missing, extra or reordered problem fails it. A problem carries the index of the object it
 * concerns, or -1 when it concerns the level as a whole. The second test follows the same problems
 * into the shared log, where the level's name and the object's index are put before the text.
 */
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "game/Runner/LevelCheck.h"
#include "game/Runner/LevelDefinition.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using engine::Vector3;
using RizevOderer::Runner::LevelCheck;
using RizevOderer::Runner::LevelDefinition;

namespace {

/// A 100 x 6 level with an end marker and one coin in the middle: nothing to say about it.
void MakeSound(LevelDefinition& level) {
    auto marker = std::make_shared<engine::Template>("templates/Marker.json", nlohmann::json{{"name", "Marker"}});
    level.LevelLength = 100;
    level.LevelWidth = 6;
    // The slab reaches 5 units behind the start line, so z -5.5 is off it.
    level.LevelLengthBufferStart = 5;
    level.EndPrefab = marker;
    level.Spawnables = std::make_shared<std::vector<LevelDefinition::SpawnableObject>>();
    LevelDefinition::SpawnableObject coin;
    coin.SpawnablePrefab = marker;
    coin.Position = Vector3(0, 0.5f, 50);
    level.Spawnables->push_back(coin);
}

// Copies the first entry so the new one keeps its prefab and differs in position alone. The list
// must not be empty. The result is a copy, so pushing it back into the same list is fine even when
// the list reallocates.
LevelDefinition::SpawnableObject At(const LevelDefinition& level, Vector3 p) {
    LevelDefinition::SpawnableObject e = level.Spawnables->front();
    e.Position = p;
    return e;
}

TEST(LevelCheck, SaysWhatCannotWorkOncePerProblemAndNamesTheObject) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below cannot capture and take all they need from
        // the level passed in.
        void (*change)(LevelDefinition&);
        std::vector<std::pair<int, std::string>> expected;
    };
    const Case cases[] = {
        {"a sound level", [](LevelDefinition&) {}, {}},
        {"no end marker",
         [](LevelDefinition& l) { l.EndPrefab = nullptr; },
         {{-1, "no end marker: the race never ends"}}},
        {"width 0",
         [](LevelDefinition& l) { l.LevelWidth = 0; },
         {{-1, "width 0: the runners have no track to run on"}}},
        {"length 0 leaves the coin past the line",
         [](LevelDefinition& l) { l.LevelLength = 0; },
         {{-1, "length 0: the finish line stands on the start line"}, {0, "past the finish line (z 50, length 0)"}}},
        {"past the finish",
         [](LevelDefinition& l) {
             l.Spawnables->push_back(At(l, {0, 0.5f, 100.5f}));
         },
         {{1, "past the finish line (z 100.5, length 100)"}}},
        {"on the finish line is fine",
         [](LevelDefinition& l) {
             l.Spawnables->push_back(At(l, {0, 0.5f, 100}));
         },
         {}},
        {"off the side",
         [](LevelDefinition& l) {
             // Width 6 puts the edges at x -3 and 3, so -3.25 is just outside, while 3 itself
             // still counts as on the slab.
             l.Spawnables->push_back(At(l, {-3.25f, 0.5f, 10}));
         },
         {{1, "off the slab (x -3.25, z 10)"}}},
        {"on the edge is fine",
         [](LevelDefinition& l) {
             l.Spawnables->push_back(At(l, {3, 0.5f, 10}));
         },
         {}},
        {"behind the run-up",
         [](LevelDefinition& l) {
             l.Spawnables->push_back(At(l, {0, 0.5f, -5.5f}));
         },
         {{1, "off the slab (x 0, z -5.5)"}}},
        {"two stacked on the first",
         [](LevelDefinition& l) {
             // Both new entries are reported against entry 0, the first on that spot; entry 2 is
             // not reported a second time against entry 1.
             l.Spawnables->push_back(At(l, {0, 0.5f, 50}));
             l.Spawnables->push_back(At(l, {0, 0.5f, 50}));
         },
         {{1, "on the same spot as Spawnables[0]: one hides the other"},
          {2, "on the same spot as Spawnables[0]: one hides the other"}}},
        {"one above the other is no stack",
         [](LevelDefinition& l) {
             l.Spawnables->push_back(At(l, {0, 2, 50}));
         },
         {}},
    };
    for (const Case& c : cases) {
        LevelDefinition level;
        MakeSound(level);
        c.change(level);
        std::vector<std::pair<int, std::string>> found;
        for (const auto& p : LevelCheck::Find(level))
            found.emplace_back(p.entry, p.text);
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST(LevelCheck, LogsOneWarningLinePerProblem) {
    LevelDefinition level;
    MakeSound(level);
    level.EndPrefab = nullptr;
    level.Spawnables->push_back(At(level, {0, 0.5f, 120}));
    // The log is shared and may already hold lines, so the new ones are counted and indexed from
    // here.
    size_t before = engine::Log::Lines().size();
    LevelCheck::Log(level, "Trial");
    const auto& lines = engine::Log::Lines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].level, engine::Log::Level::Warning);
    EXPECT_EQ(lines[before].text, "Trial: no end marker: the race never ends");
    EXPECT_EQ(lines[before + 1].text, "Trial: Spawnables[1]: past the finish line (z 120, length 100)");
}

} // namespace
