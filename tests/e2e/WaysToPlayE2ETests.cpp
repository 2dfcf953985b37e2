/*
 * Plays the game headless with scripted taps and checks, from the JSON summary printed at the end,
 * which audio switches are in force on the race menu and in the campaign. Each call of Play is a
 * new process on a newly written store, so nothing carries over between runs. To get further, a
 * test repeats the earlier taps, adds one and runs for more frames. A button position read from
 * one run's summary can thus be tapped in the next.
 */
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using testing_support::RunBoomrush;

namespace {

// The race menu's CAMPAIGN button at 540 x 960 (touches count from the bottom left).
constexpr int k_CampaignX = 270, k_CampaignY = 470;
// Frames: the race menu, then the campaign's splash (two seconds) and its menu.
constexpr int k_TapCampaign = 30, k_OnCampaignMenu = 190;

struct Played {
    // Stays null after a failed run; looking up a key in it then gives null, so the checks fail
    // instead of throwing.
    nlohmann::json summary;
    int exitCode = -1;
};

/// A returning player (stored level 4, so the race menu stays) with the race menu's two switches and,
/// when given, the campaign's stored audio settings; the run starts on the race menu.
class WaysToPlay : public testing::Test {
  protected:
    std::string dir = testing_support::MakeTempDir("boomrush-ways");
    void TearDown() override { std::filesystem::remove_all(dir); }

    Played Play(int music, int sound, const std::optional<std::string>& campaignAudio, const std::string& taps,
                int frames, std::vector<std::string> extra = {}) {
        std::string data = dir + "/data";
        // A test calls Play several times on the same folder, so whatever the last run stored has
        // to go first.
        std::filesystem::remove_all(data);
        {
            // The block ends the store's life before the binary opens the same folder.
            engine::PreferenceStore store(data);
            store.SetInt("Level", 4);
            store.SetInt("Music", music);
            store.SetInt("Sound", sound);
            // Without a value the key is left out altogether, and the campaign falls back on its
            // defaults: music and effects both on.
            if (campaignAudio) store.SetString("AudioSettings", *campaignAudio);
        }
        std::ofstream(dir + "/taps.txt") << taps;
        std::vector<std::string> args = {"--headless", "--scene",         "MainMenu",   "--seed",
                                         "3",          "--summary",       "--frames",   std::to_string(frames),
                                         "--touches",  dir + "/taps.txt", "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = RunBoomrush(args);
        Played out;
        out.exitCode = r.exitCode;
        // ASSERT_EQ cannot be used here, as it returns without a value; the exit code is tested
        // again below so that a failed run's output is not parsed.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (r.exitCode == 0) out.summary = nlohmann::json::parse(r.out);
        return out;
    }
    static std::string Tap(int frame, float x, float y) {
        // Finger 0 goes down and lifts two frames later on the same spot: Tap(30, 270, 470) gives
        // "30 0 270.000000 470.000000 Began" and the same point with "Ended" on frame 32.
        std::string at = " 0 " + std::to_string(x) + " " + std::to_string(y);
        return std::to_string(frame) + at + " Began\n" + std::to_string(frame + 2) + at + " Ended\n";
    }
    /// The centre of the campaign's showing button with that label.
    static std::optional<std::pair<float, float>> Button(const nlohmann::json& s, const std::string& text) {
        // The race menu's summary has no "flow", so there is no campaign button to find.
        if (!s.contains("flow")) return std::nullopt;
        for (const auto& b : s["flow"]["buttons"])
            if (b["text"] == text) return std::pair{b["x"].get<float>(), b["y"].get<float>()};
        return std::nullopt;
    }
    static nlohmann::json Audio(bool music, bool effects) { return {{"music", music}, {"effects", effects}}; }
};

TEST_F(WaysToPlay, EachMenusSwitchesGovernItsOwnFlowThereAndBack) {
    // The first three values are what gets stored before the run, the last four what each menu's
    // summary must then report.
    struct Case {
        int music, sound;
        std::optional<std::string> campaign;
        bool raceMusic, raceEffects, campaignMusic, campaignEffects;
    };
    const Case cases[] = {
        // The race menu's Music off does not silence the campaign, whose settings are on.
        {0, 1, std::nullopt, false, true, true, true},
        {1, 0, R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.25})", true, false, false, true},
        {1, 1, R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.25})", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound) + " " + c.campaign.value_or("defaults"));
        Played menu = Play(c.music, c.sound, c.campaign, "", 20);
        ASSERT_EQ(menu.summary["scene"], "MainMenu");
        EXPECT_EQ(menu.summary["audio"], Audio(c.raceMusic, c.raceEffects)) << "the race menu";

        std::string taps = Tap(k_TapCampaign, k_CampaignX, k_CampaignY);
        Played campaign = Play(c.music, c.sound, c.campaign, taps, k_OnCampaignMenu);
        ASSERT_EQ(campaign.summary["scene"], "Boot") << "CAMPAIGN leads to the campaign";
        ASSERT_EQ(campaign.summary["flow"]["view"], "MainMenu");
        EXPECT_EQ(campaign.summary["audio"], Audio(c.campaignMusic, c.campaignEffects)) << "the campaign";
        auto race = Button(campaign.summary, "SINGLE RACE");
        ASSERT_TRUE(race) << campaign.summary["flow"].dump();

        // The new process starts on the race menu again, so the CAMPAIGN tap is repeated. The
        // second tap falls on frame 190, where the run before ended and reported the button, and
        // 40 more frames leave time for the way back.
        Played back = Play(c.music, c.sound, c.campaign, taps + Tap(k_OnCampaignMenu, race->first, race->second),
                           k_OnCampaignMenu + 40);
        ASSERT_EQ(back.summary["scene"], "MainMenu") << "SINGLE RACE leads back to the race menu";
        EXPECT_EQ(back.summary["errors"], 0);
        EXPECT_EQ(back.summary["labels"]["Canvas/Safe/Info/Level"], "Level 4") << "and the menu stays";
        EXPECT_EQ(back.summary["audio"], Audio(c.raceMusic, c.raceEffects)) << "the race menu again";
        EXPECT_FALSE(back.summary.contains("flow")) << "nothing of the campaign is left";
    }
}

TEST_F(WaysToPlay, EachSettingsCardsSwitchIsHeardDoingWhatItShows) {
    struct Card {
        const char* scene;
        // Where the gear, the Music switch and the Sound switch are (pixels from the bottom left).
        std::pair<int, int> gear, music, sound;
        // The frame on which the gear is tapped; the campaign's is later because its splash comes
        // first.
        int open;
    };
    for (Card c : {Card{"MainMenu", {490, 910}, {395, 555}, {395, 470}, 30},
                   Card{"Boot", {490, 910}, {425, 640}, {425, 560}, k_OnCampaignMenu}}) {
        SCOPED_TRACE(c.scene);
        // Taps are 20 frames apart, and each run ends 20 frames after its last one. For the race
        // menu that is the gear at 30, Music at 50 and the end at 70; then Sound at 70 with the
        // end at 90, and Music again at 90 with the end at 110.
        std::string taps = Tap(c.open, c.gear.first, c.gear.second) + Tap(c.open + 20, c.music.first, c.music.second);
        std::vector<std::string> scene = {"--scene", c.scene, "--fixed-dt", "0.02"};
        // The scene given last wins over the race menu Play starts on.
        Played musicOff = Play(1, 1, std::nullopt, taps, c.open + 40, scene);
        ASSERT_EQ(musicOff.summary["scene"], c.scene);
        EXPECT_EQ(musicOff.summary["audio"], Audio(false, true)) << "Music switched off";
        taps += Tap(c.open + 40, c.sound.first, c.sound.second);
        // Both switches are stored as on again, and the longer script repeats the Music tap before
        // it reaches Sound.
        Played soundOff = Play(1, 1, std::nullopt, taps, c.open + 60, scene);
        EXPECT_EQ(soundOff.summary["audio"], Audio(false, false)) << "then Sound too";
        taps += Tap(c.open + 60, c.music.first, c.music.second);
        Played musicOn = Play(1, 1, std::nullopt, taps, c.open + 80, scene);
        EXPECT_EQ(musicOn.summary["audio"], Audio(true, false)) << "Music on again, Sound still off";
        EXPECT_EQ(musicOn.summary["errors"], 0);
    }
}

} // namespace
