#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::RunBoomrush;

namespace {

nlohmann::json RunCampaign(std::vector<std::string> args, const std::string& dataDir) {
    std::vector<std::string> all = {"--headless", "--scene", "Boot",      "--fixed-dt", "0.02",
                                    "--seed",     "7",       "--summary", "--data-dir", dataDir};
    all.insert(all.end(), args.begin(), args.end());
    auto r = RunBoomrush(all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

TEST(CampaignE2E, TheBotPlaysTheCampaignThroughItsScreensAndTheProgressIsKept) {
    std::string dir = testing_support::MakeTempDir("boomrush-campaign-bot");
    // Splash, menu, level select, then the first two levels won through the level-complete card.
    nlohmann::json s = RunCampaign({"--autoplay", "--frames", "2600"}, dir);
    ASSERT_TRUE(s.contains("flow")) << s.dump();
    const auto& flow = s.at("flow");
    EXPECT_EQ(s.at("errors"), 0);
    EXPECT_EQ(flow.at("level"), 2);
    EXPECT_EQ(flow.at("state"), "Gameplay 2");
    EXPECT_EQ(flow.at("view"), "Hud");
    EXPECT_EQ(flow.at("scenes"), (std::vector<std::string>{"Boot", "m_LevelDefinition"}));
    int completes = 0;
    for (const auto& v : flow.at("history"))
        completes += v == "LevelCompleteScreen" ? 1 : 0;
    EXPECT_EQ(completes, 2);
    const auto& saved = s.at("saved");
    EXPECT_EQ(saved.at("LevelProgress"), 2);
    EXPECT_EQ(saved.at("Currency"), flow.at("inventory").at("totalGold"));
    EXPECT_EQ(saved.at("Xp"), flow.at("inventory").at("totalXp"));
    EXPECT_GT(saved.at("Xp").get<double>(), 0.0);
    // A second run starts from what the first banked, on the main menu again.
    nlohmann::json again = RunCampaign({"--frames", "200"}, dir);
    EXPECT_EQ(again.at("flow").at("state"), "MainMenu");
    EXPECT_EQ(again.at("flow").at("inventory").at("totalGold"), saved.at("Currency"));
    EXPECT_EQ(again.at("saved").at("LevelProgress"), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
