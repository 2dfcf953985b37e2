/*
 * The quality manager is checked as the link between a stored "QualityLevel", which it reaches
 * through the save manager, and the engine's static QualitySettings. Enabling it reads and applies
 * a level, the slider changes the engine at once, and the store is written only at certain
 * moments. The save manager is made before the quality manager, because enabling already needs it;
 * one test leaves it out on purpose.
 */
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "tests/game/Shared/ServicesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using engine::QualitySettings;
using RizevOderer::Runner::QualityManager;
using services_tests::ServicesWorld;

namespace {
// Reads the store directly, not through the save manager. An empty result means that nothing is
// stored, which differs from a stored level 0.
std::optional<int> Stored(ServicesWorld& w) { return w.store->GetInt("QualityLevel"); }
} // namespace

TEST(QualityManager, TheStoredLevelOrTwoIsAppliedWhenEnabled) {
    struct Case {
        std::optional<int> stored;
        int level;
        // Values outside 0 to 5 are moved to the nearer end with one error line, so 9 gives 5 and
        // -3 gives 0. A missing value gives 2 without a line.
        size_t errorLines;
    } cases[] = {{std::nullopt, 2, 0}, {0, 0, 0}, {4, 4, 0}, {5, 5, 0}, {9, 5, 1}, {-3, 0, 1}};
    for (auto& c : cases) {
        ServicesWorld w;
        // Level 1 is the result of no case, so a match below proves that the manager applied the
        // level itself.
        QualitySettings::SetQualityLevel(1);
        if (c.stored) w.store->SetInt("QualityLevel", *c.stored);
        w.MakeSave();
        QualityManager* quality = w.MakeQuality();
        EXPECT_EQ(quality->QualityLevel(), c.level) << c.stored.value_or(-100);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.stored.value_or(-100);
        EXPECT_EQ(engine::Log::Errors().size(), c.errorLines) << c.stored.value_or(-100);
        EXPECT_EQ(Stored(w), c.stored) << "enabling writes nothing";
        quality->SetEnabled(false);
        // For an out-of-range value the corrected level is written back: a stored 9 becomes 5.
        EXPECT_EQ(Stored(w), std::optional<int>(c.level)) << "disabling stores the level in force";
    }
}

TEST(QualityManager, AStoredLevelThatIsNoIntegerIsTheDefaultAndIsReplacedByIt) {
    struct Case {
        const char* label;
        std::function<void(engine::PreferenceStore&)> store;
    } cases[] = {{"a float", [](auto& s) { s.SetFloat("QualityLevel", 2.5f); }},
                 {"a whole float", [](auto& s) { s.SetFloat("QualityLevel", 4.0f); }},
                 {"text", [](auto& s) { s.SetString("QualityLevel", "high"); }}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        ServicesWorld w;
        QualitySettings::SetQualityLevel(1);
        c.store(*w.store);
        RizevOderer::Runner::SaveManager* save = w.MakeSave();
        EXPECT_FALSE(save->IsQualityLevelSaved()) << "the same answer as for no value";
        QualityManager* quality = w.MakeQuality();
        EXPECT_EQ(quality->QualityLevel(), 2);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
        // The value is looked up by the query above and again when the manager is enabled, yet the
        // bad type is reported only once.
        ASSERT_EQ(engine::Log::Errors().size(), 1u);
        EXPECT_NE(engine::Log::Errors()[0].find("'QualityLevel' holds type '"), std::string::npos)
            << engine::Log::Errors()[0];
        EXPECT_NE(engine::Log::Errors()[0].find("which cannot be read as an integer; read as absent"),
                  std::string::npos)
            << engine::Log::Errors()[0];
        quality->SetEnabled(false);
        EXPECT_EQ(Stored(w), std::optional<int>(2)) << "the level in force is stored over the bad row";
        EXPECT_EQ(engine::Log::Errors().size(), 1u);
    }
}

// The conversion only cuts off the fraction, so -1.5 gives -1, which is no valid level. NaN has
// its own case because converting it to an int is undefined in C++.
TEST(QualityManager, SliderValuesAreTruncatedTowardZero) {
    struct Case {
        float slider;
        int level;
    } cases[] = {{3.7f, 3}, {1.9f, 1}, {0.0f, 0}, {2.0f, 2}, {4.999f, 4}, {-0.5f, 0}, {-1.5f, -1}, {NAN, 0}};
    for (auto& c : cases)
        EXPECT_EQ(QualityManager::LevelFromSlider(c.slider), c.level) << c.slider;
    ServicesWorld w;
    w.MakeSave();
    QualityManager* quality = w.MakeQuality();
    quality->SetQualityLevelFromSlider(3.7f);
    EXPECT_EQ(quality->QualityLevel(), 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    // -1.5 is first cut to -1, and the setter then raises it to 0, the lowest level.
    quality->SetQualityLevelFromSlider(-1.5f);
    EXPECT_EQ(quality->QualityLevel(), 0) << "clamped into the levels";
}

TEST(QualityManager, TheSliderChangesTheEngineAtOnceAndTheStoreOnlyWhenDisabledPausedOrUnfocused) {
    struct Case {
        const char* moment;
        void (*act)(ServicesWorld&, QualityManager&);
    } cases[] = {
        {"disabled", [](ServicesWorld&, QualityManager& q) { q.SetEnabled(false); }},
        {"focus lost", [](ServicesWorld& w, QualityManager&) { w.world.NotifyFocus(false); }},
        {"paused", [](ServicesWorld& w, QualityManager&) { w.world.NotifyPause(true); }},
        {"save manager gone first",
         [](ServicesWorld& w, QualityManager&) {
             // Nothing disables the quality manager in this case, so the choice has to be stored
             // as the save manager goes.
             w.world.Destroy(&RizevOderer::Runner::SaveManager::Instance()->gameObject());
             w.RunFrames(1);
         }},
    };
    for (auto& c : cases) {
        ServicesWorld w;
        w.MakeSave();
        QualityManager* quality = w.MakeQuality();
        quality->SetQualityLevelFromSlider(4.2f);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 4) << c.moment;
        w.RunFrames(2);
        // Gaining focus is not a moment for saving; only losing it is.
        w.world.NotifyFocus(true);
        EXPECT_EQ(Stored(w), std::nullopt) << c.moment;
        c.act(w, *quality);
        EXPECT_EQ(Stored(w), std::optional<int>(4)) << c.moment;
    }
}

TEST(QualityManager, WithoutASaveManagerItSaysSoOnceAndKeepsWorking) {
    ServicesWorld w;
    // The stored 4 cannot be reached without a save manager, so the default 2 is applied in its
    // place.
    w.store->SetInt("QualityLevel", 4);
    QualityManager* quality = w.MakeQuality();
    EXPECT_EQ(quality->QualityLevel(), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    quality->SetEnabled(false);
    quality->SetEnabled(true);
    w.world.NotifyFocus(false);
    // Enabling, disabling, enabling again and losing focus each need the save manager, but the
    // complaint is logged a single time.
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find("no save manager is registered"), std::string::npos);
    quality->SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Stored(w), std::optional<int>(4)) << "the stand-in never reaches the store";
}

TEST(QualityManager, ALevelForTheRunOnlyIsNeverTakenForThePlayersChoice) {
    ServicesWorld w;
    // The override decides what the engine uses, while the manager goes on tracking the player's
    // level separately: 4 from the store, then 3 from the slider's 3.5.
    QualitySettings::SetRunOverride(1);
    w.store->SetInt("QualityLevel", 4);
    w.MakeSave();
    QualityManager* quality = w.MakeQuality();
    EXPECT_EQ(quality->QualityLevel(), 4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    quality->SetQualityLevelFromSlider(3.5f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    quality->SetEnabled(false);
    EXPECT_EQ(Stored(w), std::optional<int>(3));
    QualitySettings::SetRunOverride(std::nullopt);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3) << "the player's choice is in force once the run's level goes";
}
