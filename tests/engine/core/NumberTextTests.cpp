/*
 * Checks that numbers turn into the shortest text that reads back to the same value. A table fixes
 * exact texts for both float routes, Shortest and ShortestByPrintf. Random values then compare
 * ShortestByPrintf with std::to_chars, which serves as the reference.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using engine::NumberText;

namespace {

// to_chars writes no terminating zero, so the string is cut at r.ptr. The shortest text of a
// double takes at most 24 characters, well within the buffer.
template <class T> std::string ToChars(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

struct FloatCase {
    float value;
    const char* text;
};

// The texts the stores, recordings and scene files have always held.
TEST(NumberText, WritesTheShortestTextThatReadsBackFixedOrScientificWhicheverIsShorter) {
    // On equal length the fixed form wins: 0.001 and 1e-03 both take five characters. 0.0001 takes
    // six against five for 1e-04, so it turns scientific. 16777217 has no float of its own and is
    // already 16777216 before it is written.
    const FloatCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {540.0f, "540"},
        {123456790.0f, "123456792"},
        {1e20f, "1e+20"},
        {1.5e-7f, "1.5e-07"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1e-5f, "1e-05"},
        {1e10f, "1e+10"},
        {16777217.0f, "16777216"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(NumberText::Shortest(c.value), c.text) << c.text;
        EXPECT_EQ(NumberText::ShortestByPrintf(c.value), c.text) << c.text;
    }
    EXPECT_EQ(NumberText::ShortestByPrintf(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(NumberText::ShortestByPrintf(0.1), "0.1");
    EXPECT_EQ(NumberText::ShortestByPrintf(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(NumberText::ShortestByPrintf(1e100), "1e+100");
    EXPECT_EQ(NumberText::ShortestByPrintf(5e-324), "5e-324");
}

// The browser's way must give the text to_chars gives, for floats of every size and for doubles.
TEST(NumberText, ThePrintfWayMatchesToCharsOverRandomBitPatterns) {
    // A fixed seed repeats the same values on each run, so a reported bit pattern can be found
    // again.
    std::mt19937 rng(7);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = static_cast<std::uint32_t>(rng());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN patterns are left out of the comparison. About one float pattern in 256 is a NaN,
        // and skipping it skips the double of that round too.
        if (std::isnan(f)) continue;
        ASSERT_EQ(NumberText::ShortestByPrintf(f), ToChars(f)) << "bits " << bits;
        std::uint64_t wide = (static_cast<std::uint64_t>(rng()) << 32) | rng();
        double d;
        std::memcpy(&d, &wide, sizeof d);
        if (std::isnan(d)) continue;
        ASSERT_EQ(NumberText::ShortestByPrintf(d), ToChars(d)) << "bits " << wide;
        ++checked;
    }
    // Guards against a loop that skips nearly everything and passes; about 19900 rounds are
    // expected to count.
    EXPECT_GT(checked, 19000);
    // Game-sized values: positions, times and touch coordinates.
    std::uniform_real_distribution<float> game(-2000.0f, 2000.0f);
    for (int i = 0; i < 20000; ++i) {
        float f = game(rng);
        ASSERT_EQ(NumberText::ShortestByPrintf(f), ToChars(f));
        // A widened float needs more digits than the float did: 0.1f as a double is
        // 0.10000000149011612.
        ASSERT_EQ(NumberText::ShortestByPrintf(static_cast<double>(f)), ToChars(static_cast<double>(f)));
    }
}

} // namespace
