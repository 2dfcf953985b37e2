/*
 * Checks the frame statistics in two ways: fixed durations fed in directly, where the figures are
 * exact, and frames timed between marks with real sleeps, where only lower bounds and counts are
 * compared.
 */
#include "app/FrameTimes.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(FrameTimes, MedianNearestRankP99AndMaxOfTheFrames) {
    struct Case {
        const char* what;
        std::vector<double> ms;
        double median, p99, max;
    };
    std::vector<double> hundred;
    for (int n = 1; n <= 100; ++n)
        hundred.push_back(n);
    // Nearest rank takes the 198th of 200 sorted values (0.99 * 200), still 16; the 250 is the
    // 200th.
    std::vector<double> stutter(199, 16.0);
    stutter.push_back(250.0);
    const Case cases[] = {
        {"one frame", {7.5}, 7.5, 7.5, 7.5},
        {"odd count, unsorted", {9, 1, 5}, 5, 9, 9},
        {"even count: the mean of the middle two", {4, 1, 3, 2}, 2.5, 4, 4},
        {"1 to 100", hundred, 50.5, 99, 100},
        // One long frame in 200 is above the 99th percentile: only the max shows it.
        {"one stutter in 200", stutter, 16, 16, 250},
    };
    for (const Case& c : cases) {
        app::FrameTimes times;
        for (double ms : c.ms)
            times.Add(ms);
        auto f = times.Summary();
        // Fatal, as the summary is dereferenced next.
        ASSERT_TRUE(f.has_value()) << c.what;
        EXPECT_DOUBLE_EQ(f->median, c.median) << c.what;
        EXPECT_DOUBLE_EQ(f->p99, c.p99) << c.what;
        EXPECT_DOUBLE_EQ(f->max, c.max) << c.what;
    }
}

TEST(FrameTimes, MarksCloseFramesAndTimeAwayBelongsToNone) {
    app::FrameTimes times;
    EXPECT_FALSE(times.Summary().has_value()) << "no frame yet";
    times.Mark();
    EXPECT_EQ(times.count(), 0u) << "the first mark only opens a frame";
    // sleep_for waits at least this long, so 20 ms is a firm lower bound; an upper one could fail
    // on a busy machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    times.Mark();
    ASSERT_EQ(times.count(), 1u);
    EXPECT_GE(times.Summary()->max, 20.0);
    // In the background: the next mark opens a frame instead of closing one 30 ms long.
    times.Interrupted();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    times.Mark();
    EXPECT_EQ(times.count(), 1u);
    times.Mark();
    EXPECT_EQ(times.count(), 2u);
    // With two frames the median is their mean, below the maximum whenever they differ.
    EXPECT_LT(times.Summary()->median, times.Summary()->max);
}

} // namespace
