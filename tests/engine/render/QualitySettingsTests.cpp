/*
 * Checks the shared quality setting: a fixed table of six levels, the level the player chose, and
 * an optional run override that hides the choice while it is set. Tests write through
 * SetQualityLevel or SetRunOverride and read the result back through GetQualityLevel and
 * current(). All of this is static state that outlives a test, so the fixture puts it back
 * afterwards.
 */
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

using engine::QualitySettings;

namespace {

struct RestoreLevel : ::testing::Test {
    void TearDown() override {
        // An override left behind would hide whatever level the next test chooses, so it is
        // cleared as well as the choice.
        QualitySettings::SetRunOverride(std::nullopt);
        QualitySettings::SetQualityLevel(QualitySettings::k_DefaultLevel);
    }
};

TEST_F(RestoreLevel, SixNamedLevelsWithTwoAsTheDefault) {
    EXPECT_EQ(QualitySettings::count(), 6);
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    for (const auto& n : QualitySettings::names())
        EXPECT_FALSE(n.empty());
}

TEST_F(RestoreLevel, SwitchingChangesEverySettingAtOnce) {
    struct Case {
        int level;
        bool shadows, antiAliasing, bloom, fullScale;
    };
    // Level 2 already has shadows, anti-aliasing and full scale; bloom is the one thing that waits
    // until level 3.
    const Case cases[] = {
        {0, false, false, false, false}, {1, false, false, false, false}, {2, true, true, false, true},
        {3, true, true, true, true},     {4, true, true, true, true},     {5, true, true, true, true},
    };
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.level);
        const auto& q = QualitySettings::current();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        // A resolution of 0 counts as no shadows and a sample count of 0 or 1 as no anti-aliasing,
        // so the exact numbers can be tuned without touching the table.
        EXPECT_EQ(q.shadowResolution > 0, c.shadows) << c.level;
        EXPECT_EQ(q.antiAliasing > 1, c.antiAliasing) << c.level;
        EXPECT_EQ(q.bloom, c.bloom) << c.level;
        EXPECT_EQ(q.renderScale >= 1.0f, c.fullScale) << c.level;
    }
}

TEST_F(RestoreLevel, HigherLevelsNeverLookWorse) {
    for (int i = 1; i < QualitySettings::count(); ++i) {
        const auto& lo = QualitySettings::Get(i - 1);
        const auto& hi = QualitySettings::Get(i);
        EXPECT_GE(hi.shadowResolution, lo.shadowResolution) << i;
        EXPECT_GE(hi.antiAliasing, lo.antiAliasing) << i;
        EXPECT_GE(hi.renderScale, lo.renderScale) << i;
        // Compared as bools, where false is less than true: bloom may come on from one level to
        // the next but not go off again.
        EXPECT_GE(hi.bloom, lo.bloom) << i;
    }
}

TEST_F(RestoreLevel, OutOfRangeLevelsAreClamped) {
    // Six levels give the indices 0 to 5, so -1 lands on 0 and both 6 and 1000 land on 5.
    for (auto [asked, got] : {std::pair{-1, 0}, std::pair{6, 5}, std::pair{1000, 5}}) {
        QualitySettings::SetQualityLevel(asked, false);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), got) << asked;
    }
}

TEST_F(RestoreLevel, ARunOverrideIsInForceAndTheChoiceUnderneathComesBackWhenCleared) {
    QualitySettings::SetQualityLevel(3);
    QualitySettings::SetRunOverride(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::current().name, QualitySettings::Get(1).name);
    // The 4 is stored under the override and becomes visible only at the end, once the override is
    // cleared.
    QualitySettings::SetQualityLevel(4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << "a choice made during the run does not fight the override";
    QualitySettings::SetRunOverride(9);
    EXPECT_EQ(QualitySettings::runOverride(), std::optional<int>(5)) << "clamped like any level";
    QualitySettings::SetRunOverride(std::nullopt);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
}

} // namespace
