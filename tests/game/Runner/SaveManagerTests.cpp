/*
 * Checks that saved progress, currency, experience, quality and audio settings pass correctly
 * between SaveManager and the preference store. Tests write through one side and read through the
 * other, which fixes both the key names and the handling of bad values. Out-of-range values are
 * corrected and reported on reading, while non-finite experience is already refused on writing.
 * The last test covers the shared Instance() pointer, which follows the creation and destruction
 * of managers.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/QualitySettings.h"
#include "game/Runner/SaveManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using RizevOderer::Core::AudioSettings;
using RizevOderer::Runner::SaveManager;

namespace {
struct SaveWorld : testing_support::TestWorld {
    // Members are initialised in the order they are declared, so the store is in the world before
    // the save manager is created. Keep them in this order.
    engine::PreferenceStore& store = world.AddSystem<engine::PreferenceStore>();
    SaveManager* save = Make("SaveManager")->AddComponent<SaveManager>();
};
} // namespace

TEST(SaveManager, AFirstRunReadsEveryDefault) {
    SaveWorld w;
    ASSERT_EQ(SaveManager::Instance(), w.save);
    EXPECT_EQ(w.save->LevelProgress(), 0);
    EXPECT_EQ(w.save->Currency(), 0);
    EXPECT_EQ(w.save->XP(), 0.0f);
    // This tells a missing quality level from a stored 0, since QualityLevel() returns 0 for both.
    EXPECT_FALSE(w.save->IsQualityLevelSaved());
    EXPECT_EQ(w.save->QualityLevel(), 0);
    EXPECT_EQ(w.save->LoadAudioSettings(), (AudioSettings{true, true, 0.25f}));
    // A missing key is a normal first run and must not be logged as an error.
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(SaveManager, EachValueIsStoredUnderItsKey) {
    SaveWorld w;
    w.save->SetLevelProgress(3);
    w.save->SetCurrency(130);
    w.save->SetXP(1120.5f);
    w.save->SetQualityLevel(4);
    w.save->SaveAudioSettings({false, true, 0.2f});
    // Reading the store directly fixes the key names. The getters alone would still agree with the
    // setters if both used a changed key, yet values saved under the old key would no longer be
    // found.
    EXPECT_EQ(w.store.GetInt("LevelProgress"), std::optional<int>(3));
    EXPECT_EQ(w.store.GetInt("Currency"), std::optional<int>(130));
    EXPECT_EQ(w.store.GetFloat("Xp"), std::optional<float>(1120.5f));
    EXPECT_EQ(w.store.GetInt("QualityLevel"), std::optional<int>(4));
    EXPECT_EQ(w.store.GetString("AudioSettings"),
              std::optional<std::string>(R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.2})"));
    EXPECT_TRUE(w.save->IsQualityLevelSaved());
    EXPECT_EQ(w.save->LevelProgress(), 3);
    EXPECT_EQ(w.save->Currency(), 130);
    EXPECT_EQ(w.save->XP(), 1120.5f);
    EXPECT_EQ(w.save->QualityLevel(), 4);
    EXPECT_EQ(w.save->LoadAudioSettings(), (AudioSettings{false, true, 0.2f}));
}

// (The store itself refuses NaN, so infinities are the non-finite values it can hold.)
TEST(SaveManager, StoredValuesOutOfRangeAreClampedWhenReadAndReported) {
    struct Case {
        const char* name;
        std::function<void(engine::PreferenceStore&)> store;
        // Integer getters are converted to float so that all cases share one signature; the small
        // values used here convert exactly.
        std::function<float(SaveManager&)> read;
        float expected;
        size_t errorLines;
    } cases[] = {
        {"negative progress", [](auto& s) { s.SetInt("LevelProgress", -3); },
         [](SaveManager& m) { return float(m.LevelProgress()); }, 0.0f, 1},
        {"negative currency", [](auto& s) { s.SetInt("Currency", -40); },
         [](SaveManager& m) { return float(m.Currency()); }, 0.0f, 1},
        {"infinite XP", [](auto& s) { s.SetFloat("Xp", INFINITY); }, [](SaveManager& m) { return m.XP(); }, 0.0f, 1},
        {"minus infinite XP", [](auto& s) { s.SetFloat("Xp", -INFINITY); }, [](SaveManager& m) { return m.XP(); }, 0.0f,
         1},
        {"negative XP", [](auto& s) { s.SetFloat("Xp", -5.0f); }, [](SaveManager& m) { return m.XP(); }, 0.0f, 1},
        {"quality beyond the levels", [](auto& s) { s.SetInt("QualityLevel", 9); },
         [](SaveManager& m) { return float(m.QualityLevel()); }, float(engine::QualitySettings::count() - 1), 1},
        {"negative quality", [](auto& s) { s.SetInt("QualityLevel", -1); },
         [](SaveManager& m) { return float(m.QualityLevel()); }, 0.0f, 1},
        {"highest quality", [](auto& s) { s.SetInt("QualityLevel", 5); },
         [](SaveManager& m) { return float(m.QualityLevel()); }, 5.0f, 0},
    };
    for (auto& c : cases) {
        SaveWorld w;
        // Writes straight to the store, because the reading side is under test and the setters
        // should play no part.
        c.store(w.store);
        EXPECT_EQ(c.read(*w.save), c.expected) << c.name;
        EXPECT_EQ(engine::Log::Errors().size(), c.errorLines) << c.name;
    }
}

TEST(SaveManager, NonFiniteXpIsNeverStored) {
    SaveWorld w;
    // A valid value goes in first, so the check can tell a refused write from one that stored a
    // fallback such as 0.
    w.save->SetXP(250.0f);
    for (float bad : {std::nanf(""), INFINITY, -INFINITY})
        w.save->SetXP(bad);
    EXPECT_EQ(w.store.GetFloat("Xp"), std::optional<float>(250.0f));
    // Each of the three refused values logs one error.
    EXPECT_EQ(engine::Log::Errors().size(), 3u);
}

TEST(SaveManager, TheLatestOneIsRegisteredAndItIsClearedWhenDestroyed) {
    SaveWorld w;
    auto* second = w.Make("Second")->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance(), second) << "each save manager registers itself at creation";
    w.world.Destroy(&second->gameObject());
    w.RunFrames(1);
    // The first manager still exists, but the pointer does not fall back to it. It stays null
    // until another manager is created.
    EXPECT_EQ(SaveManager::Instance(), nullptr);
    auto* third = w.Make("Third")->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance(), third);
}
