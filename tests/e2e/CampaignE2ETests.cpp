#include "engine/prefs/PreferenceStore.h"
#include "tests/support/PngImage.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

/// A copy of the game's content whose campaign is the given levels ("levels/Trap.json" is written here: a
/// short level with an obstacle on the runner's line, which loses the race a second and a half in).
struct CampaignContent {
    std::string root = testing_support::MakeTempDir("boomrush-campaign-content");
    explicit CampaignContent(std::vector<std::string> levels) {
        namespace fs = std::filesystem;
        // The staged folder holds links to the content's folders; the copy follows them.
        fs::copy(BOOMRUSH_STAGED_CONTENT, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(root + "/levels/Trap.json") << R"({"type": "LevelDefinition", "LevelLength": 60,
            "LevelWidth": 8, "TerrainMaterial": "materials/race/Sand.json",
            "StartPrefab": "templates/levels/StartLine.json", "EndPrefab": "templates/levels/FinishLine.json",
            "Spawnables": [{"SpawnablePrefab": "templates/levels/Obstacle.json", "Position": [0, 0, 12],
                            "BaseColor": [0.9, 0.2, 0.2, 1]}]})";
        std::string path = root + "/templates/flow/SequenceManager.json";
        std::ifstream in(path);
        auto j = nlohmann::ordered_json::parse(in);
        j["components"][0]["m_Levels"] = levels;
        std::ofstream(path) << j.dump(2);
        setenv("BOOMRUSH_CONTENT", root.c_str(), 1);
    }
    ~CampaignContent() {
        unsetenv("BOOMRUSH_CONTENT");
        std::filesystem::remove_all(root);
    }
};

/// The first shipped level, then the trap.
struct TwoLevelContent : CampaignContent {
    TwoLevelContent() : CampaignContent({"levels/FirstSteps.json", "levels/Trap.json"}) {}
};

/// A scripted player: each step replays the whole script from the start for more frames (the runs are
/// reproducible), reads the screen from the summary and taps a button it names.
struct ScriptedCampaign {
    std::string dir = testing_support::MakeTempDir("boomrush-campaign-script");
    std::string script;
    int frames = 0;
    nlohmann::json summary;
    /// The frame time of the runs (the campaign's tests run at 50 frames a second unless they say).
    std::string frameTime = "0.02";

    ~ScriptedCampaign() { std::filesystem::remove_all(dir); }
    /// Runs `more` frames past the last step; the summary is of the whole run.
    void Run(int more, std::vector<std::string> extra = {}) {
        frames += more;
        std::ofstream(dir + "/touches.txt") << script;
        // The store of each replay starts empty, as the first run's did.
        std::filesystem::remove_all(dir + "/data");
        std::vector<std::string> args = {"--frames",           std::to_string(frames), "--touches",
                                         dir + "/touches.txt", "--fixed-dt",           frameTime};
        args.insert(args.end(), extra.begin(), extra.end());
        summary = RunCampaign(args, dir + "/data");
    }
    /// Whether a label showing on screen reads `text`.
    bool Shows(const std::string& text) const {
        for (const auto& [path, shown] : summary.at("labels").items())
            if (shown == text) return true;
        return false;
    }
    /// Taps the centre of the showing button of that object name (or label) over the next two frames.
    bool Tap(const std::string& name) {
        for (const auto& b : summary.at("flow").at("buttons"))
            if (b.at("name") == name || b.at("text") == name) {
                std::string at =
                    " 0 " + std::to_string(b.at("x").get<float>()) + " " + std::to_string(b.at("y").get<float>());
                script += std::to_string(frames) + at + " Began\n" + std::to_string(frames + 1) + at + " Ended\n";
                return true;
            }
        ADD_FAILURE() << "no button '" << name << "' on " << summary.at("flow").dump();
        return false;
    }
    std::string State() const { return summary.at("flow").at("state"); }
    std::string View() const { return summary.at("flow").at("view").is_null() ? "" : summary.at("flow").at("view"); }
};

TEST(CampaignE2E, AScriptedPlayerGoesThroughEveryScreenOfTheCampaign) {
    TwoLevelContent content;
    ScriptedCampaign p;
    // The splash for two seconds, then the main menu.
    p.Run(90);
    EXPECT_EQ(p.View(), "SplashScreen");
    p.Run(40);
    ASSERT_EQ(p.State(), "MainMenu");
    ASSERT_TRUE(p.Tap("Start"));
    p.Run(30);
    ASSERT_EQ(p.View(), "LevelSelectionScreen");
    EXPECT_EQ(p.summary.at("flow").at("buttons").size(), 3u) << "level 1, quick play and back; level 2 is locked";
    ASSERT_TRUE(p.Tap("1"));
    p.Run(40);
    ASSERT_EQ(p.State(), "Gameplay 0");
    EXPECT_EQ(p.View(), "Hud");
    ASSERT_TRUE(p.Tap("Pause"));
    p.Run(20);
    ASSERT_EQ(p.State(), "Pause 0");
    EXPECT_EQ(p.summary.at("flow").at("timeScale"), 0.0);
    ASSERT_TRUE(p.Tap("Continue"));
    p.Run(20);
    ASSERT_EQ(p.State(), "Gameplay 0");
    EXPECT_EQ(p.summary.at("flow").at("timeScale"), 1.0);
    EXPECT_EQ(p.summary.at("combat").at("shots").at("Normal"), 0) << "the taps on the screens fired nothing";
    // The phone's focus goes: the campaign pauses on its own card (the race's card stands down).
    p.script += std::to_string(p.frames) + " focus 0\n" + std::to_string(p.frames + 5) + " focus 1\n";
    p.Run(20);
    ASSERT_EQ(p.State(), "Pause 0");
    EXPECT_EQ(p.View(), "PauseMenu");
    for (const auto& [path, text] : p.summary.at("labels").items())
        EXPECT_NE(text, "Tap to resume") << path;
    ASSERT_TRUE(p.Tap("Continue"));
    p.Run(20);
    ASSERT_EQ(p.State(), "Gameplay 0");
    // The runner runs the first level to its end on its own.
    p.Run(1100);
    ASSERT_EQ(p.State(), "Win 0");
    EXPECT_EQ(p.View(), "LevelCompleteScreen");
    EXPECT_EQ(p.summary.at("saved").at("LevelProgress"), 1);
    const auto banked = p.summary.at("flow").at("inventory");
    EXPECT_EQ(p.summary.at("saved").at("Currency"), banked.at("totalGold"));
    EXPECT_EQ(p.summary.at("saved").at("Xp"), banked.at("totalXp"));
    ASSERT_TRUE(p.Tap("Next"));
    p.Run(250);
    ASSERT_EQ(p.State(), "Lose 1");
    EXPECT_EQ(p.View(), "GameoverScreen");
    EXPECT_EQ(p.summary.at("flow").at("level"), 1);
    ASSERT_TRUE(p.Tap("PlayAgain"));
    p.Run(30);
    EXPECT_EQ(p.State(), "Gameplay 1") << "the same level again";
    p.Run(250);
    ASSERT_EQ(p.State(), "Lose 1");
    ASSERT_TRUE(p.Tap("Levels"));
    p.Run(30);
    EXPECT_EQ(p.State(), "LevelSelect");
    EXPECT_EQ(p.View(), "LevelSelectionScreen");
    EXPECT_EQ(p.summary.at("flow").at("scenes"), std::vector<std::string>{"Boot"});
    EXPECT_EQ(p.summary.at("flow").at("timeScale"), 1.0);
    EXPECT_EQ(p.summary.at("saved").at("LevelProgress"), 1);
    EXPECT_EQ(p.summary.at("saved").at("Currency"), banked.at("totalGold")) << "a lost level banks no gold";
    EXPECT_EQ(p.summary.at("flow").at("inventory").at("gold"), 0);
    EXPECT_EQ(p.summary.at("errors"), 0);
}

TEST(CampaignE2E, TheLastLevelsWinSaysTheCampaignIsCompleteWithItsTotalsAndNextLeadsToLevelSelect) {
    CampaignContent content({"levels/FirstSteps.json"});
    ScriptedCampaign p;
    p.Run(130);
    ASSERT_EQ(p.State(), "MainMenu");
    ASSERT_TRUE(p.Tap("Start"));
    p.Run(30);
    ASSERT_TRUE(p.Tap("1"));
    p.Run(40);
    ASSERT_EQ(p.State(), "Gameplay 0");
    EXPECT_FALSE(p.Shows("CAMPAIGN COMPLETE!"));
    // The runner runs the level to its end on its own; its card is the campaign's end.
    p.Run(1100, {"--screenshot", std::to_string(p.frames + 1090) + ":" + p.dir + "/end.png"});
    ASSERT_EQ(p.State(), "Win 0");
    EXPECT_EQ(p.View(), "LevelCompleteScreen");
    EXPECT_TRUE(p.Shows("LEVEL COMPLETE!"));
    EXPECT_TRUE(p.Shows("CAMPAIGN COMPLETE!"));
    const auto& saved = p.summary.at("saved");
    const int gold = saved.at("Currency");
    const int xp = static_cast<int>(std::floor(saved.at("Xp").get<double>()));
    EXPECT_GT(gold, 0);
    EXPECT_TRUE(p.Shows("The level won: " + std::to_string(gold) + " gold, " + std::to_string(xp) + " XP"))
        << p.summary.at("labels").dump();
    EXPECT_TRUE(std::filesystem::exists(p.dir + "/end.png"));
    ASSERT_TRUE(p.Tap("Next"));
    p.Run(30);
    EXPECT_EQ(p.State(), "LevelSelect");
    EXPECT_EQ(p.View(), "LevelSelectionScreen");
    EXPECT_EQ(p.summary.at("flow").at("scenes"), std::vector<std::string>{"Boot"});
    EXPECT_FALSE(p.Shows("CAMPAIGN COMPLETE!"));
    EXPECT_EQ(p.summary.at("errors"), 0);
}

TEST(CampaignE2E, AnAttemptQuitFromThePauseCardBanksNoneOfItsGold) {
    TwoLevelContent content;
    auto toLevelOne = [](ScriptedCampaign& p) {
        p.Run(130);
        ASSERT_EQ(p.State(), "MainMenu");
        ASSERT_TRUE(p.Tap("Start"));
        p.Run(30);
        ASSERT_TRUE(p.Tap("1"));
        p.Run(40);
        ASSERT_EQ(p.State(), "Gameplay 0");
    };
    // The first level run through once: what it holds.
    ScriptedCampaign once;
    toLevelOne(once);
    once.Run(1100);
    ASSERT_EQ(once.State(), "Win 0");
    const int levelGold = once.summary.at("saved").at("Currency");
    ASSERT_GT(levelGold, 0);
    // Some of its coins, then quit from the pause card, then the whole level again.
    ScriptedCampaign p;
    toLevelOne(p);
    p.Run(500);
    const int firstAttempt = p.summary.at("flow").at("inventory").at("gold");
    ASSERT_GT(firstAttempt, 0) << "coins picked before the quit";
    ASSERT_TRUE(p.Tap("Pause"));
    p.Run(20);
    ASSERT_TRUE(p.Tap("Quit"));
    p.Run(30);
    ASSERT_EQ(p.State(), "MainMenu");
    EXPECT_EQ(p.summary.at("flow").at("inventory").at("gold"), 0);
    ASSERT_TRUE(p.Tap("Start"));
    p.Run(30);
    ASSERT_TRUE(p.Tap("1"));
    p.Run(1140);
    ASSERT_EQ(p.State(), "Win 0");
    EXPECT_EQ(p.summary.at("saved").at("Currency"), levelGold) << "not " << levelGold + firstAttempt;
    EXPECT_EQ(p.summary.at("errors"), 0);
}

TEST(CampaignE2E, ThePowerUpPanelOfABrokenCrateLeavesTheHudsGoldAndPauseClear) {
    namespace fs = std::filesystem;
    std::string dir = testing_support::MakeTempDir("boomrush-campaign-roulette");
    {
        // Level 2 open: the bot plays it, aiming at the crate.
        engine::PreferenceStore store(dir + "/data");
        store.SetInt("LevelProgress", 1);
    }
    // Still in level 2 at the end, so the summary's combat is its race's.
    std::vector<std::string> args = {"--autoplay", "--frames", "900", "--size", "540x960"};
    std::vector<int> frames;
    for (int f = 300; f < 900; f += 25) {
        frames.push_back(f);
        args.insert(args.end(), {"--screenshot", std::to_string(f) + ":" + dir + "/" + std::to_string(f) + ".png"});
    }
    nlohmann::json s = RunCampaign(args, dir + "/data");
    ASSERT_EQ(s.at("flow").at("level"), 1);
    ASSERT_TRUE(s.contains("combat")) << s.dump();
    ASSERT_FALSE(s.at("combat").at("powerUps").empty()) << "the bot broke the crate";
    auto yellow = [](const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] < 110; };
    int panelShown = 0;
    for (int f : frames) {
        SCOPED_TRACE(f);
        testing_support::PngImage shot;
        if (!shot.Load(dir + "/" + std::to_string(f) + ".png")) continue;
        // The gold figure's digits and the pause icon are white; the panel's yellow "POWER-UP" was drawn
        // across them (the coin, left of this box, is the HUD's only yellow up there).
        EXPECT_EQ(shot.Count(370, 70, 530, 130, yellow), 0);
        panelShown += shot.Count(400, 205, 510, 235, yellow) > 30 ? 1 : 0;
    }
    EXPECT_GT(panelShown, 0) << "the panel's title below the HUD";
    fs::remove_all(dir);
}

TEST(CampaignE2E, AFocusLossWhileTheFirstLevelLoadsLeavesItPausedOnceItPlaysAtAnyFrameRate) {
    // Level 1 tapped at frame 140, the focus gone at 142, paused at 170. At 120 frames a second the two-second
    // splash ends after frame 240, so there the same moments come at twice the frame numbers.
    struct Case {
        int fps, start, level, focus, check;
    };
    for (Case c : {Case{30, 100, 140, 142, 170}, Case{60, 130, 140, 142, 170}, Case{120, 260, 280, 284, 340}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps");
        ScriptedCampaign p;
        p.frameTime = std::to_string(1.0 / c.fps);
        p.Run(c.start);
        ASSERT_EQ(p.State(), "MainMenu");
        ASSERT_TRUE(p.Tap("Start"));
        p.Run(c.level - p.frames);
        ASSERT_EQ(p.State(), "LevelSelect");
        ASSERT_TRUE(p.Tap("1"));
        p.script += std::to_string(c.focus) + " focus 0\n";
        p.Run(c.check - p.frames);
        EXPECT_EQ(p.State(), "Pause 0");
        EXPECT_EQ(p.View(), "PauseMenu");
        EXPECT_EQ(p.summary.at("flow").at("timeScale"), 0.0);
        EXPECT_EQ(p.summary.at("flow").at("level"), 0) << "the level came up and its gameplay began";
        EXPECT_EQ(p.summary.at("errors"), 0);
    }
}

} // namespace
