// Through the real binary: the results header says the player's place and time, and a tap on RACE
// AGAIN starts a fresh race in the race scene.
#include "tests/e2e/BotRun.h"
#include "tests/support/PngImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using bot_e2e::RaceArgs;
using bot_e2e::Scratch;
using bot_e2e::Summary;
using testing_support::RunBoomrush;

namespace {

constexpr const char* k_Title = "RaceManagers/Canvas/Results/Safe/Header/Title";
constexpr const char* k_RaceAgainLabel = "RaceManagers/Canvas/Results/Safe/RaceAgain/Label";

bool White(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
bool Orange(const unsigned char* p) { return p[0] > 200 && p[1] > 110 && p[1] < 190 && p[2] < 90; }

TEST(RaceAgain, TheHeaderSaysThePlayersRowAndATapOnRaceAgainStartsAFreshRace) {
    Scratch s;
    // Without the bot the runner runs on by itself and crosses the line: the same race every time.
    auto first = RunBoomrush(RaceArgs(s, {"--scene", "RunnerLevelEditor", "--until-results"}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto j = Summary(first);
    ASSERT_TRUE(j.is_object()) << first.out;
    const auto& race = j["race"];
    ASSERT_EQ(race["outcome"], "won");
    std::string place, time;
    for (const auto& row : race["results"])
        if (row["player"].get<bool>()) {
            place = row["place"].get<std::string>();
            time = row["time"].get<std::string>();
        }
    ASSERT_FALSE(place.empty());
    ASSERT_EQ(place.back(), '.');
    int n = std::stoi(place);
    std::string ordinal = std::to_string(n) + (n % 10 == 1 && n % 100 != 11   ? "ST"
                                               : n % 10 == 2 && n % 100 != 12 ? "ND"
                                               : n % 10 == 3 && n % 100 != 13 ? "RD"
                                                                              : "TH");
    EXPECT_EQ(j["labels"][k_Title], ordinal + " PLACE  " + time + " s");
    EXPECT_EQ(j["labels"][k_RaceAgainLabel], "RACE AGAIN");

    // The run stopped one second (50 frames) after the results opened. The same race again, with the
    // results on screen 20 frames before that: a picture, then a tap on RACE AGAIN (at 370, -860 of the
    // 1080 x 1920 canvas: x 455, y 50 from the bottom of 540 x 960), then two seconds more.
    long long shown = j["frames"].get<long long>() - 20;
    Scratch again;
    std::string taps = again.Path("taps.txt");
    std::ofstream(taps) << shown << " 0 455 50 Began\n" << shown + 3 << " 0 455 50 Ended\n";
    std::string png = again.Path("results.png");
    auto second = RunBoomrush(
        RaceArgs(again, {"--scene", "RunnerLevelEditor", "--touches", taps, "--frames", std::to_string(shown + 100),
                         "--screenshot", std::to_string(shown - 1) + ":" + png}));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto k = Summary(second);
    ASSERT_TRUE(k.is_object()) << second.out;
    EXPECT_EQ(k["errors"], 0) << second.err;
    EXPECT_EQ(k["scene"], "RunnerLevelEditor");
    EXPECT_EQ(k["race"]["outcome"], "running");
    EXPECT_EQ(k["race"]["finished"], false);
    EXPECT_EQ(k["race"]["playerFinishTime"], -1.0);
    EXPECT_EQ(k["race"]["opponents"], 29);
    EXPECT_TRUE(k["race"]["results"].empty());
    EXPECT_FALSE(k["labels"].contains(k_Title)) << "the results are gone";
    // Every race start stores 120 (a first place had stored 121).
    EXPECT_EQ(k["prefs"]["Level"], 120);

    testing_support::PngImage shot;
    ASSERT_TRUE(shot.Load(png));
    ASSERT_EQ(shot.width, 540);
    // The header's line across the top (760 + 20 up: 90 from the top) and the orange button.
    EXPECT_GT(shot.Count(50, 70, 490, 110, White), 400) << "the header's text";
    EXPECT_GT(shot.Count(400, 895, 510, 925, Orange), 1000) << "RACE AGAIN";
}

TEST(RaceAgain, ALevelsRaceOffersOnlyNext) {
    Scratch s;
    auto r = RunBoomrush(RaceArgs(s, {"--level", "Gauntlet", "--until-results"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = Summary(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    EXPECT_EQ(j["labels"]["RaceManagers/Canvas/Results/Safe/Next/Label"], "Next");
    EXPECT_FALSE(j["labels"].contains(k_RaceAgainLabel));
}

} // namespace
