#include "engine/prefs/PreferenceStore.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing_support::RunBoomrush;
namespace fs = std::filesystem;

namespace {

/// The campaign played by taps read off the summary: each step replays the whole script from a fresh
/// copy of the stored progress, for more frames.
struct TappedCampaign {
    std::string dir = testing_support::MakeTempDir("boomrush-level-select");
    std::string script;
    int frames = 0;
    nlohmann::json summary;
    int progress = 0;

    ~TappedCampaign() { fs::remove_all(dir); }
    void Run(int more) {
        frames += more;
        std::ofstream(dir + "/touches.txt") << script;
        fs::remove_all(dir + "/data");
        {
            engine::PreferenceStore store(dir + "/data");
            store.SetInt("LevelProgress", progress);
        }
        auto r = RunBoomrush({"--headless", "--scene", "Boot", "--fixed-dt", "0.02", "--seed", "7", "--summary",
                              "--data-dir", dir + "/data", "--frames", std::to_string(frames), "--touches",
                              dir + "/touches.txt"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        summary = nlohmann::json::parse(r.out);
    }
    /// The labels of the buttons showing, in the summary's order.
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& b : summary.at("flow").at("buttons"))
            out.push_back(b.at("text"));
        return out;
    }
    /// Taps where the summary puts the button with this label.
    bool Tap(const std::string& label) {
        for (const auto& b : summary.at("flow").at("buttons"))
            if (b.at("text") == label) {
                std::string at =
                    " 0 " + std::to_string(b.at("x").get<float>()) + " " + std::to_string(b.at("y").get<float>());
                script += std::to_string(frames) + at + " Began\n" + std::to_string(frames + 1) + at + " Ended\n";
                return true;
            }
        ADD_FAILURE() << "no button '" << label << "' on " << summary.at("flow").dump();
        return false;
    }
};

// Ten levels in pages of six: the grid opens on the page of the next level to play, the arrows turn the
// pages, and a tap where the summary puts a level's button starts that level.
TEST(LevelSelectE2E, TheGridPagesThroughEveryLevelAndATapStartsTheLevelItLandsOn) {
    TappedCampaign p;
    p.progress = 7;
    p.Run(130);
    ASSERT_EQ(p.summary.at("flow").at("state"), "MainMenu");
    ASSERT_TRUE(p.Tap("START"));
    p.Run(30);
    ASSERT_EQ(p.summary.at("flow").at("view"), "LevelSelectionScreen");
    // Levels 7 to 10 on the second page; 9 and 10 are locked, so not among the buttons a tap can press.
    EXPECT_EQ(p.Labels(), (std::vector<std::string>{"7", "8", "<", "QUICK PLAY", "BACK"}));
    EXPECT_EQ(p.summary.at("labels").at("Screens/Canvas/Views/LevelSelect/PageLabel"), "2 / 2");
    ASSERT_TRUE(p.Tap("<"));
    p.Run(10);
    EXPECT_EQ(p.Labels(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", ">", "QUICK PLAY", "BACK"}));
    EXPECT_EQ(p.summary.at("labels").at("Screens/Canvas/Views/LevelSelect/PageLabel"), "1 / 2");
    ASSERT_TRUE(p.Tap("3"));
    p.Run(40);
    EXPECT_EQ(p.summary.at("flow").at("state"), "Gameplay 2");
    EXPECT_EQ(p.summary.at("level").at("name"), "SpikeAlley");
    EXPECT_EQ(p.summary.at("errors"), 0);
}

} // namespace
