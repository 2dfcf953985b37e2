#include "engine/core/Log.h"
#include "tests/game/Shared/CampaignFixture.h"

#include <gtest/gtest.h>

#include <string>

using campaign_tests::CampaignWorld;

namespace {

// Only a win of the level the stored progress names, short of the last one, moves the progress on: a replay
// of any earlier level keeps it where it is, however far ahead it is.
TEST(WinProgress, AWinMovesTheProgressOnlyFromTheLevelItNames) {
    struct Case {
        const char* what;
        int levels;
        int stored;
        int won;
        int expected;
    };
    const Case cases[] = {
        {"level 1 (index 0) replayed with progress 3", 5, 3, 0, 3}, {"level 2 replayed with progress 3", 5, 3, 1, 3},
        {"level 3 replayed with progress 3", 5, 3, 2, 3},           {"level 4, the one progress 3 names", 5, 3, 3, 4},
        {"level 5, the last, with progress 4", 5, 4, 4, 4},         {"level 1 replayed with progress 4", 5, 4, 0, 4},
        {"level 1 replayed with progress 2 of three", 3, 2, 0, 2},  {"level 1 with progress 0", 5, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CampaignWorld w;
        w.save->SetLevelProgress(c.stored);
        w.Boot(c.levels);
        ASSERT_TRUE(w.PlayLevel(c.won));
        ASSERT_TRUE(w.Press(*w.winEvent, "Win " + std::to_string(c.won)));
        EXPECT_EQ(w.save->LevelProgress(), c.expected);
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }
}

} // namespace
