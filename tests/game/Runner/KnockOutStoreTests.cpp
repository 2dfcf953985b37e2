// Knock-outs are stored as they happen: a race process killed at any moment keeps every one whose
// store call had returned, and the race frame never waits for the disk.
#include "engine/prefs/PreferenceStore.h"
#include "tests/game/Runner/RaceFixture.h"
#include "tests/support/KilledChild.h"
#include "tests/support/RunBinary.h"

#include <filesystem>

namespace race_tests {

TEST_F(RaceTest, AKillDuringKnockOutsLosesNoneThatWereCounted) {
    std::string dir = testing_support::MakeTempDir("boomrush-knockouts");
    int last = testing_support::KillAfterReport(
        [&](const std::function<void(int)>& report) {
            RaceScene race;
            race.tw.world.AddSystem<engine::PreferenceStore>(dir);
            race.BuildRace();
            race.tw.RunFrames(5, 0.02f);
            // Race after race of knock-outs, each reported once the game has counted it.
            for (int round = 0; round < 1000; ++round) {
                for (size_t i = 0; i < race.gm->listEnemies.size(); ++i) {
                    race.gm->listEnemies[i]->hasDied();
                    report(RizevOderer::Runner::RacePrefs::Destroyed());
                }
                race.gm->ResetLevel();
                race.tw.RunFrames(1, 0.02f);
            }
        },
        150);
    ASSERT_GE(last, 150);
    engine::PreferenceStore after(dir);
    EXPECT_TRUE(after.setAsidePath().empty());
    EXPECT_GE(after.GetInt("Destroyed").value_or(-1), last);
    EXPECT_EQ(after.GetInt("Level"), 120);
    std::filesystem::remove_all(dir);
}

} // namespace race_tests
