#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

using testing_support::RunBoomrush;

namespace {

TEST(StartupE2E, ARaceLeftWhileItsSoundsAreStillBeingMadeEndsCleanly) {
    // The race's music and effects are made in the background after its scene loads; a run that ends a
    // frame or two later ends while they are being made. It must neither hang nor leak (the sanitizer
    // build fails the run on a leak) nor report anything.
    std::string data = testing_support::MakeTempDir("boomrush-startup");
    for (const char* frames : {"1", "2", "5"}) {
        auto r = RunBoomrush(
            {"--headless", "--scene", "RunnerLevelEditor", "--frames", frames, "--summary", "--data-dir", data});
        ASSERT_EQ(r.exitCode, 0) << frames << " frames: " << r.err;
        EXPECT_EQ(r.err, "") << frames << " frames";
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["scene"], "RunnerLevelEditor");
        EXPECT_EQ(j["frames"], std::stoi(frames));
        EXPECT_EQ(j["errors"], 0);
    }
    std::filesystem::remove_all(data);
}

} // namespace
