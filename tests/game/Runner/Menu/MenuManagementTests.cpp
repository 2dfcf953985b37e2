/*
 * Drives MenuManagement through its public calls and its controls, then reads back label texts,
 * the active scene, stored preferences and audio mutes. A test builds its MenuWorld first, since
 * that adds the preference store; stored values go in next, then the menu, and then a frame runs
 * so that the menu reads them as it starts. Most of the set-ups store level 4, because level 1, or
 * no stored level, leaves the menu for the race scene at once.
 */
#include "tests/game/Runner/Menu/MenuFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Runner/Menu/MenuManagement.h"
#include "game/Runner/Menu/SoundSwitches.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using engine::PlayerPrefs;

namespace {

/// The menu's controls built in code, wired as the menu scene wires them.
struct MenuScene {
    MenuManagement* menu = nullptr;
    engine::InputField* name = nullptr;
    engine::Toggle* music = nullptr;
    engine::Toggle* sound = nullptr;
    engine::Text* level = nullptr;
    engine::Text* kills = nullptr;
    engine::GameObject* settings = nullptr;
    int nameChanges = 0;

    explicit MenuScene(menu_tests::MenuWorld& w, const std::string& fieldText = "Player") {
        auto* root = w.Make("Menu");
        // Kept across the race's scene load so a test can still read the labels.
        w.world.DontDestroyOnLoad(*root);
        auto child = [&](const char* n) {
            auto* go = w.Make(n);
            go->transform().SetParent(&root->transform());
            return go;
        };
        name = child("Name")->AddComponent<engine::InputField>();
        name->SetTextWithoutNotify(fieldText);
        // Captures this, so a MenuScene must not be copied or moved once built. It is added after
        // the field got its text, so nameChanges counts only what happens later.
        name->onValueChanged.AddListener([this] { ++nameChanges; });
        settings = child("Settings");
        // Starts hidden, so that a test can tell that OpenSettings is what shows it.
        settings->SetActive(false);
        music = child("Music")->AddComponent<engine::Toggle>();
        sound = child("Sound")->AddComponent<engine::Toggle>();
        level = child("Level")->AddComponent<engine::Text>();
        kills = child("Kills")->AddComponent<engine::Text>();
        menu = root->AddComponent<MenuManagement>();
        menu->inputField = name;
        menu->Settings = settings;
        menu->toggleMusic = music;
        menu->toggleSound = sound;
        menu->level = level;
        menu->totalKills = kills;
        // The toggles' listeners hold the menu through a Ref and test it before the call, so a
        // toggle that changes after the menu is gone does nothing.
        engine::Ref<MenuManagement> m(menu);
        music->onValueChanged.AddListener([m] {
            if (m) m->ToggleMusic();
        });
        sound->onValueChanged.AddListener([m] {
            if (m) m->ToggleSound();
        });
    }
};

// Progress to put in the preferences before the menu starts. An empty optional leaves its key
// absent, which is a different case from a stored 0 or an empty name.
struct Stored {
    std::optional<int> level;
    std::optional<int> destroyed;
    std::optional<std::string> name;
};

// Callers build the MenuWorld first, as it brings the PreferenceStore, and the menu afterwards, so
// that the menu finds the values when it starts.
void Store(const Stored& s) {
    if (s.level) PlayerPrefs::SetInt("Level", *s.level);
    if (s.destroyed) PlayerPrefs::SetInt("Destroyed", *s.destroyed);
    if (s.name) PlayerPrefs::SetString("PlayerName", *s.name);
}

TEST(MenuStart, FirstLaunchShowsLevelOneAndNoKillsAndGoesStraightToTheRace) {
    menu_tests::MenuWorld w(menu_tests::StubContent());
    MenuScene scene(w);
    w.RunFrames(1);
    EXPECT_EQ(scene.level->text(), "Level 1");
    EXPECT_EQ(scene.kills->text(), "Destroyed enemies: 0");
    // An absent level counts as level 1, and one frame is enough to get to the race scene. The
    // labels can still be read because the menu's root survives the load.
    EXPECT_EQ(w.ActiveScene(), "RunnerLevelEditor");
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(MenuStart, StoredProgressIsShownAndOnlyLevelOneStartsTheRace) {
    struct Case {
        Stored stored;
        const char* levelText;
        const char* killsText;
        const char* fieldText;
        bool racing;
    };
    // An absent kill count shows as 0 and an absent name leaves the fixture's "Player". Levels 120
    // and 121 are shown as stored, and neither starts the race.
    const Case cases[] = {
        {{4, std::nullopt, "Ana"}, "Level 4", "Destroyed enemies: 0", "Ana", false},
        {{120, 37, std::nullopt}, "Level 120", "Destroyed enemies: 37", "Player", false},
        {{121, 38, "Bo"}, "Level 121", "Destroyed enemies: 38", "Bo", false},
        // An empty stored name leaves the field's own text.
        {{120, 0, ""}, "Level 120", "Destroyed enemies: 0", "Player", false},
        {{1, 5, "Ana"}, "Level 1", "Destroyed enemies: 5", "Ana", true},
    };
    for (const Case& c : cases) {
        menu_tests::MenuWorld w(menu_tests::StubContent());
        Store(c.stored);
        MenuScene scene(w);
        w.RunFrames(2);
        SCOPED_TRACE(c.levelText);
        EXPECT_EQ(scene.level->text(), c.levelText);
        EXPECT_EQ(scene.kills->text(), c.killsText);
        EXPECT_EQ(w.ActiveScene() == "RunnerLevelEditor", c.racing);
        // The name field matters only while the menu stays up; the level 1 case has already gone
        // on to the race.
        if (!c.racing) {
            EXPECT_EQ(scene.name->text(), c.fieldText);
            EXPECT_EQ(scene.nameChanges, 0) << "the stored name is put in without a change notification";
        }
    }
}

TEST(MenuStart, EndingTheNameEditStoresTheFieldsTextEvenWhenEmpty) {
    menu_tests::MenuWorld w(menu_tests::StubContent());
    Store({4, 0, "Ana"});
    MenuScene scene(w);
    w.RunFrames(1);
    // Both edits use the same field: "Zoe" replaces the stored "Ana", then the empty text replaces
    // "Zoe". HasKey and the "absent" default tell an emptied name from a missing key.
    for (const char* typed : {"Zoe", ""}) {
        scene.name->ActivateInputField();
        scene.name->SetText(typed);
        scene.name->Submit();
        EXPECT_TRUE(PlayerPrefs::HasKey("PlayerName"));
        EXPECT_EQ(PlayerPrefs::GetString("PlayerName", "absent"), typed);
    }
}

TEST(MenuSettings, OpeningShowsTheStoredSwitchesAndClosingHidesThePanel) {
    menu_tests::MenuWorld w(menu_tests::StubContent());
    Store({4, 0, std::nullopt});
    // Only "Music" is stored. "Sound" stays absent, so one test covers both a stored off and the
    // default.
    PlayerPrefs::SetInt("Music", 0);
    MenuScene scene(w);
    w.RunFrames(1);
    // Both switches start the other way round from what is stored, so each one changes as the card
    // shows: set with notification, the change would write the stored value back.
    scene.music->SetIsOnWithoutNotify(true);
    scene.sound->SetIsOnWithoutNotify(false);
    scene.menu->OpenSettings();
    EXPECT_TRUE(scene.settings->activeSelf());
    EXPECT_FALSE(scene.music->isOn());
    EXPECT_TRUE(scene.sound->isOn()) << "absent means on";
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound")) << "showing a switch writes nothing";
    // The default of -1 tells a stored 0 from a key that has been lost.
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    scene.menu->CloseSettings();
    EXPECT_FALSE(scene.settings->activeSelf());
}

TEST(MenuSettings, SwitchesAreStoredAsOneOrZeroAndSilenceMusicAndEffects) {
    menu_tests::MenuWorld w(menu_tests::StubContent());
    Store({4, 0, std::nullopt});
    MenuScene scene(w);
    auto* speaker = w.Make("Speaker");
    auto* musicSource = speaker->AddComponent<engine::AudioSource>();
    musicSource->SetClip(engine::ClipSynth::Create("menu-music"));
    // Looping keeps the music voice alive through all the measurements below.
    musicSource->SetLoop(true);
    musicSource->Play();
    auto* effects = w.Make("Effects")->AddComponent<engine::AudioSource>();
    w.RunFrames(1);
    scene.menu->OpenSettings();

    // Measures both kinds of sound at once: it starts a fresh one-shot, then sorts the voices by
    // their oneShot flag. A volume stays at -1 when no such voice exists, so a vanished voice
    // cannot pass for one muted to 0. Stopping the effects source keeps one click from being
    // counted in the next measurement.
    auto volumes = [&] {
        effects->PlayOneShot(engine::ClipSynth::Create("click"));
        float music = -1, effect = -1;
        for (const auto& v : w.audio->voices())
            (v.oneShot ? effect : music) = v.volume;
        effects->Stop();
        return std::pair{music, effect};
    };
    EXPECT_EQ(volumes(), std::pair(1.0f, 1.0f));
    scene.music->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(volumes(), std::pair(0.0f, 1.0f));
    scene.sound->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(volumes(), std::pair(0.0f, 0.0f));
    scene.music->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 1);
    EXPECT_EQ(volumes(), std::pair(1.0f, 0.0f));
    EXPECT_TRUE(musicSource->isPlaying()) << "muted music keeps its place";
}

TEST(MenuSettings, SwitchesSurviveARestart) {
    // A real directory is needed here, because the in-memory store would not outlast its world.
    std::string dir = testing_support::MakeTempDir("boomrush-menu-prefs");
    {
        // The inner scope destroys the first world before the second opens the same directory,
        // which plays the part of quitting the game.
        menu_tests::MenuWorld w(menu_tests::StubContent(), dir);
        Store({4, 0, std::nullopt});
        MenuScene scene(w);
        w.RunFrames(1);
        scene.menu->OpenSettings();
        scene.music->SetIsOn(false);
    }
    menu_tests::MenuWorld w(menu_tests::StubContent(), dir);
    // Called before any menu exists, so the mutes checked next can come only from the stored
    // switches.
    SoundSwitches::Apply();
    EXPECT_TRUE(w.audio->musicMuted());
    EXPECT_FALSE(w.audio->effectsMuted());
    MenuScene scene(w);
    w.RunFrames(1);
    scene.menu->OpenSettings();
    EXPECT_FALSE(scene.music->isOn());
    EXPECT_TRUE(scene.sound->isOn());
    EXPECT_EQ(w.prefs->GetInt("Music"), std::optional<int>(0)) << "kept as the integer the switch wrote";
    std::filesystem::remove_all(dir);
}

TEST(MenuStart, MissingReferencesAreReportedByNameAndTheRestStillWorks) {
    menu_tests::MenuWorld w(menu_tests::StubContent());
    Store({4, 2, "Ana"});
    auto* menu = w.Make("Menu")->AddComponent<MenuManagement>();
    auto* kills = w.Make("Kills")->AddComponent<engine::Text>();
    // Only the kills label is wired; the panel, the toggles, the field and the level label stay
    // unset while the menu's methods are called.
    menu->totalKills = kills;
    w.RunFrames(1);
    menu->OpenSettings();
    menu->ToggleMusic();
    // The new name arrives as an argument, so storing it does not need the missing input field.
    menu->OnEndEdit("Bo");
    EXPECT_EQ(kills->text(), "Destroyed enemies: 2");
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Bo");
    // With no toggle there is no switch position to store, so the key must not appear.
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
    // Looks for one message that holds both the object and the field, so that whoever reads the
    // log can find the gap.
    bool named = false;
    for (const auto& e : engine::Log::Errors())
        named = named ||
                (e.find("MenuManagement on 'Menu'") != std::string::npos && e.find("inputField") != std::string::npos);
    EXPECT_TRUE(named);
}

} // namespace

// Runs all four switch combinations from mutes that contradict them, so a menu that left the mutes
// alone would fail every case. With music stored as 1, for example, the music mute begins true and
// has to be false after one frame. The settings are never opened: starting the menu must be
// enough.
TEST(MenuSettings, TheMenuHearsItsOwnStoredSwitchesWhateverTheCampaignLeftInTheWorld) {
    struct Case {
        int music, sound;
    };
    for (Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound));
        menu_tests::MenuWorld w(menu_tests::StubContent());
        Store({4, 0, std::nullopt});
        PlayerPrefs::SetInt("Music", c.music);
        PlayerPrefs::SetInt("Sound", c.sound);
        // As the campaign leaves them: the other way round.
        w.audio->SetMusicMuted(c.music == 1);
        w.audio->SetEffectsMuted(c.sound == 1);
        MenuScene scene(w);
        w.RunFrames(1);
        EXPECT_EQ(w.audio->musicMuted(), c.music == 0);
        EXPECT_EQ(w.audio->effectsMuted(), c.sound == 0);
    }
}
