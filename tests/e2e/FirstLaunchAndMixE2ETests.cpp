// Through the real binary: a first launch that nobody taps keeps its how-to card up 8 s and then
// races, with nothing over the card; a race with the machine gun firing, written out by SDL's disk
// audio driver, never reaches full scale; the aiming arc's landing ring shows over a runner standing
// where it comes down.
#include "tests/e2e/BotRun.h"
#include "tests/support/PngImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

using bot_e2e::Scratch;
using bot_e2e::Summary;
using testing_support::RunBoomrush;

namespace {

TEST(FirstLaunch, ACardNeverTappedShowsEightSecondsThenTheRaceAtAnyFrameRate) {
    struct Case {
        const char* dt;
        int fps;
    };
    const Case cases[] = {{"0.0333333", 30}, {"0.0166667", 60}, {"0.00833333", 120}};
    // Per frame rate: 7.9 s (the card, alone), and 8 s plus three frames (the card's hand-over, the
    // menu's first frame sending a level-1 player on, the race).
    struct Run {
        std::unique_ptr<Scratch> dir;
        int frames;
        bool card;
        std::future<testing_support::RunResult> result;
    };
    std::vector<Run> runs;
    for (const Case& c : cases)
        for (bool card : {true, false}) {
            Run r{std::make_unique<Scratch>(), card ? c.fps * 79 / 10 : c.fps * 8 + 3, card, {}};
            std::vector<std::string> args = {
                "--headless", "--fixed-dt", c.dt,        "--frames", std::to_string(r.frames),
                "--summary",  "--data-dir", r.dir->dir()};
            r.result = std::async(std::launch::async, [args] { return RunBoomrush(args); });
            runs.push_back(std::move(r));
        }
    for (Run& r : runs) {
        auto out = r.result.get();
        ASSERT_EQ(out.exitCode, 0) << out.err;
        auto s = Summary(out);
        EXPECT_EQ(s["errors"], 0) << out.err;
        if (r.card) {
            EXPECT_EQ(s["scene"], "Startup") << r.frames;
            EXPECT_TRUE(s["labels"].contains("Canvas/Safe/HowTo/Panel/Line")) << r.frames;
            EXPECT_FALSE(s["labels"].contains("Canvas/Safe/Loading")) << r.frames << ": nothing over the card";
        } else {
            EXPECT_EQ(s["scene"], "RunnerLevelEditor") << r.frames;
        }
    }
}

/// The floats SDL's disk driver wrote for a run of the binary with `args`. RunBoomrush always picks
/// the silent driver, so this run goes through the shell with the disk driver named.
std::vector<float> DiskMix(const Scratch& s, const std::vector<std::string>& args) {
    std::string file = s.Path("mix.raw"), out = s.Path("summary.json");
    std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + file + "' '" + BOOMRUSH_BINARY + "'";
    for (const auto& a : args)
        command += " '" + a + "'";
    command += " > '" + out + "' 2> '" + s.Path("err.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream summary(out);
    std::string text((std::istreambuf_iterator<char>(summary)), std::istreambuf_iterator<char>());
    auto j = nlohmann::json::parse(text, nullptr, false);
    EXPECT_TRUE(j.is_object()) << text;
    if (j.is_object()) {
        EXPECT_GT(j["combat"]["shots"]["Ametralladora"].get<int>(), 0) << text;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

TEST(RaceSound, AMachineGunRaceThroughTheDiskDriverNeverReachesFullScale) {
    // Seed 1's bot wins the machine gun ("Triple") and fires it; the whole race is mixed and written.
    Scratch s;
    std::vector<float> mix = DiskMix(s, {"--headless", "--scene", "RunnerLevelEditor", "--autoplay", "--seed", "1",
                                         "--until-results", "--summary", "--data-dir", s.dir()});
    // The disk driver mixes in real time while the headless race runs faster: at least a quarter second
    // of stereo at 44.1 kHz, with sound in it.
    ASSERT_GT(mix.size(), 22050u);
    float peak = 0.0f;
    long loud = 0;
    for (float x : mix) {
        ASSERT_TRUE(std::isfinite(x));
        peak = std::max(peak, std::fabs(x));
        loud += std::fabs(x) > 0.1f;
    }
    EXPECT_GT(loud, 0) << "the race is heard";
    EXPECT_LT(peak, 1.0f) << "no sample at full scale";
    EXPECT_LE(peak, 0.98f) << "under the limiter's ceiling";
}

TEST(AimingArc, TheLandingRingIsDrawnOverTheRunnerWhereTheArcComesDown) {
    // Seed 4, a drag up and a little left held from frame 100: the arc comes down on an opponent's legs.
    Scratch aim, plain;
    std::ofstream(aim.Path("drag.txt")) << "100 0 270 300 began\n101 0 235 470 moved\n130 0 235 470 ended\n";
    auto a = RunBoomrush({"--headless", "--seed", "4", "--scene", "RunnerLevelEditor", "--frames", "130", "--summary",
                          "--data-dir", aim.dir(), "--touches", aim.Path("drag.txt"), "--screenshot",
                          "129:" + aim.Path("ring.png")});
    auto b = RunBoomrush({"--headless", "--seed", "4", "--scene", "RunnerLevelEditor", "--frames", "130", "--data-dir",
                          plain.dir(), "--screenshot", "129:" + plain.Path("plain.png")});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    auto arc = Summary(a)["feedback"]["arc"];
    ASSERT_TRUE(arc.is_object()) << a.out;
    EXPECT_GT(arc["last"][1].get<double>(), 0.5) << "the arc ends on a runner, not on the ground";
    testing_support::PngImage p, q;
    ASSERT_TRUE(p.Load(aim.Path("ring.png")));
    ASSERT_TRUE(q.Load(plain.Path("plain.png")));
    auto Gold = [](const unsigned char* c) { return c[0] > 220 && c[1] > 160 && c[1] < 225 && c[2] < 90; };
    auto Track = [](const unsigned char* c) { return c[0] > 225 && c[1] > 215 && c[2] > 170; };
    int cx = static_cast<int>(arc["ringOnScreen"][0].get<double>());
    int cy = static_cast<int>(arc["ringOnScreen"][1].get<double>());
    int runner = 0, ringOverRunner = 0;
    for (int y = cy - 30; y < cy + 30; ++y)
        for (int x = cx - 70; x < cx + 70; ++x) {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
            const unsigned char *now = p.Pixel(x, y), *before = q.Pixel(x, y);
            if (Track(before) || Gold(before)) continue;
            ++runner;
            ringOverRunner += Gold(now);
        }
    ASSERT_GT(runner, 100) << "a runner stands in the ring's place at (" << cx << ", " << cy << ")";
    // Drawn in the world with a depth test, the runner would hide all of these.
    EXPECT_GT(ringOverRunner, 60);
}

} // namespace
