#include "engine/render/AutoQuality.h"
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using engine::AutoQuality;
using engine::QualitySettings;

namespace {

struct AutoQualityTest : ::testing::Test {
    AutoQualityTest() {
        QualitySettings::SetRunOverride(std::nullopt);
        QualitySettings::SetQualityLevel(3);
    }
    ~AutoQualityTest() override {
        QualitySettings::SetRunOverride(std::nullopt);
        QualitySettings::SetQualityLevel(QualitySettings::k_DefaultLevel);
    }
    AutoQuality auto_;
    /// `seconds` of frames at `fps` whose work is `workShare` of the target; each frame lasts the target,
    /// or its work when that is longer. Returns the level after each whole second.
    std::vector<int> Run(double seconds, int fps, double workShare) {
        const double target = 1.0 / fps;
        const double work = target * workShare;
        const double frame = std::max(work, target);
        std::vector<int> levels;
        double t = 0.0, nextSecond = 1.0;
        for (int i = 0; i < 100000 && t < seconds - 1e-9; ++i) {
            int level = auto_.AddFrame(frame, work, target);
            t += frame;
            if (t >= nextSecond - 1e-9) {
                levels.push_back(level);
                nextSecond += 1.0;
            }
        }
        return levels;
    }
};

TEST_F(AutoQualityTest, StepsDownAfterSecondsOfLateFramesAndBackUpWithHeadroom) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        // Frames twice as long as the target: one level down every three seconds, to the bottom.
        EXPECT_EQ(Run(12.0, fps, 2.0), (std::vector<int>{3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0}));
        EXPECT_EQ(QualitySettings::runOverride(), std::optional<int>(0));
        // Frames that only just make it hold the level.
        EXPECT_EQ(Run(12.0, fps, 0.9), (std::vector<int>(12, 0)));
        // Plenty of headroom: up one level after three windows of it (nine seconds), each step alike.
        std::vector<int> up = Run(36.0, fps, 0.3);
        EXPECT_EQ(up[7], 0);
        EXPECT_EQ(up[8], 1);
        EXPECT_EQ(up[17], 2);
        EXPECT_EQ(up[26], 3);
        // At the chosen level it follows the choice again, and never goes above it.
        EXPECT_EQ(up[35], 3);
        EXPECT_EQ(QualitySettings::runOverride(), std::nullopt);
        EXPECT_EQ(auto_.level(), std::nullopt);
        // The chosen (stored) level was never touched.
        EXPECT_EQ(QualitySettings::chosenLevel(), 3);
        auto_ = AutoQuality();
    }
}

TEST_F(AutoQualityTest, AStepUpThatFailsWaitsTwiceAsLongNextTime) {
    Run(3.0, 60, 2.0);
    ASSERT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Headroom at 2 for nine seconds: it tries 3, which is too slow, and goes back.
    Run(9.0, 60, 0.3);
    ASSERT_EQ(QualitySettings::GetQualityLevel(), 3);
    Run(3.0, 60, 2.0);
    ASSERT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Now it takes eighteen seconds of headroom to try again.
    EXPECT_EQ(Run(17.0, 60, 0.3).back(), 2);
    EXPECT_EQ(Run(1.0, 60, 0.3).back(), 3);
}

TEST_F(AutoQualityTest, FollowsANewChoiceAtOnceWhenAtTheChosenLevel) {
    EXPECT_EQ(Run(3.0, 60, 1.0).back(), 3);
    EXPECT_EQ(QualitySettings::runOverride(), std::nullopt);
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    // Held low, a lower choice caps it.
    Run(6.0, 60, 2.0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetQualityLevel(1);
    Run(3.0, 60, 2.0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::chosenLevel(), 1);
}

TEST_F(AutoQualityTest, NonsenseTimesAreIgnored) {
    for (int i = 0; i < 1000; ++i) {
        auto_.AddFrame(-1.0, 0.1, 1.0 / 60);
        auto_.AddFrame(0.1, 0.1, 0.0);
    }
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(auto_.level(), std::nullopt);
}

} // namespace
