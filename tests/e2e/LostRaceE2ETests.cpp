#include "tests/e2e/BotRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using bot_e2e::RaceArgs;
using bot_e2e::Scratch;
using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

// Frames are 0.02 s long in these runs.
constexpr int k_FramesPerSecond = 50;

/// A copy of the game's content whose race scene has a trap on the centre line 25 units out, so
/// the runner (which never steers) runs into it.
class LostRace : public ::testing::Test {
  protected:
    void SetUp() override {
        // The staged folder: the content with its font (its links are followed, so this is a real copy).
        fs::copy(BOOMRUSH_STAGED_CONTENT, m_Content.Path("content"), fs::copy_options::recursive);
        std::string scene = m_Content.Path("content/scenes/RunnerLevelEditor.json");
        auto json = nlohmann::ordered_json::parse(std::ifstream(scene));
        json["objects"].push_back(
            {{"name", "TestTrap"},
             {"tag", "Trap"},
             {"transform", {{"position", {0, 0, 25}}}},
             {"components",
              {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
               {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {2, 2, 1}}},
               {{"type", "Obstacle"}}}}});
        std::ofstream(scene) << json.dump(1);
        setenv("BOOMRUSH_CONTENT", m_Content.Path("content").c_str(), 1);
    }
    void TearDown() override { unsetenv("BOOMRUSH_CONTENT"); }

    nlohmann::json Run(std::vector<std::string> extra) {
        Scratch data;
        extra.insert(extra.begin(), {"--scene", "RunnerLevelEditor"});
        auto r = RunBoomrush(RaceArgs(data, extra));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto j = bot_e2e::Summary(r);
        EXPECT_TRUE(j.is_object()) << r.out;
        return j;
    }

    Scratch m_Content;
};

TEST_F(LostRace, TheTrapLosesTheRaceAndTheResultsComeThreeSecondsLaterWithTheDashRow) {
    auto whole = Run({"--until-results"});
    ASSERT_TRUE(whole.is_object());
    const auto& race = whole["race"];
    EXPECT_EQ(race["outcome"], "lost");
    EXPECT_EQ(race["playerFinishTime"], -1.0);
    int playerRows = 0;
    for (const auto& row : race["results"])
        if (row["player"].get<bool>()) {
            ++playerRows;
            EXPECT_EQ(row["time"], "-.--");
        }
    EXPECT_EQ(playerRows, 1);
    EXPECT_EQ(race["results"].size(), race["opponents"].get<size_t>() + 1);

    // The run stops one second after the results show; the loss must be three seconds before that.
    int shown = whole["frames"].get<int>() - k_FramesPerSecond;
    auto beforeLoss = Run({"--frames", std::to_string(shown - 3 * k_FramesPerSecond - 10)});
    auto afterLoss = Run({"--frames", std::to_string(shown - 3 * k_FramesPerSecond + 10)});
    auto justBefore = Run({"--frames", std::to_string(shown - 10)});
    EXPECT_FALSE(beforeLoss["race"]["finished"].get<bool>());
    EXPECT_TRUE(afterLoss["race"]["finished"].get<bool>());
    EXPECT_EQ(afterLoss["race"]["outcome"], "lost");
    EXPECT_TRUE(justBefore["race"]["results"].empty()) << "results before the delay is over";
    EXPECT_FALSE(whole["race"]["results"].empty());
}

} // namespace
