// A break seen through the real binary: the frame in which a crate is replaced by its broken copy
// looks exactly like the frame before, because the pieces are cut from the crate's own parts and lie
// where those parts were; so does the next frame, in which only the pieces are left. Also when the
// debris budget has already sunk older copies and taken them away.
#include "tests/e2e/BotRun.h"
#include "tests/support/PngImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using bot_e2e::Scratch;
using bot_e2e::Summary;
using testing_support::PngImage;
using testing_support::RunBoomrush;

namespace {

/// 120 frames a second: a physics step (0.02 s) comes every 2.4 frames, so the frame after the step
/// that breaks the crate never has one, and its pieces are still where they were made.
const char* const k_Dt = "0.00833333";
/// Quality levels: "Low" has no shadow map, "Medium" (the default) has one.
const char* const k_NoShadows = "1";
const char* const k_Shadows = "2";

/// A crate (the race's own template) and, above it, a ball with nothing to draw that falls onto it:
/// the ball's hit breaks the crate as a shot does.
nlohmann::json CrateUnderBall(const std::string& name, double x, double z, double drop) {
    nlohmann::json crate = {
        {"template", "templates/race/Crate.json"}, {"name", name}, {"transform", {{"position", {x, 0, z}}}}};
    std::string ball = name + " Ball";
    nlohmann::json falling = {
        {"name", ball},
        {"layer", 9},
        {"transform", {{"position", {x, 1.8 + drop, z}}}},
        {"components",
         {{{"type", "SphereCollider"}, {"radius", 0.3}},
          {{"type", "Rigidbody"}, {"mass", 4}, {"collisionDetectionMode", "ContinuousDynamic"}},
          {{"type", "Ball"}, {"_rb", ball}, {"damage", 1}, {"explosiveForce", 600}, {"explosiveRadius", 4}}}}};
    return {crate, falling};
}

/// The binary's content, copied, with the race scene replaced by a still life: a fixed camera, the
/// sun, the ground and one crate in view, whose ball takes about 4.4 s to fall. Nothing else is drawn
/// and nothing on screen moves until the crate breaks. `earlyCrates` more crates, behind the camera
/// and far from what its shadows cover, break at once on short drops: their copies are over the debris
/// budget, so the oldest sink and go before the crate in view breaks. The scene keeps the race scene's
/// name, since in the race a broken object is taken away at the end of the frame it broke in.
std::string StillLife(const Scratch& s, int earlyCrates) {
    std::string from = std::filesystem::path(BOOMRUSH_BINARY).parent_path().string() + "/content";
    std::string to = s.Path("content");
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"transform", {{"position", {0, 3, -6}}, {"rotation", {18, 0, 0}}}},
                       {"components", {{{"type", "Camera"}, {"fieldOfView", 50}}}}});
    objects.push_back({{"name", "Sun"},
                       {"transform", {{"rotation", {50, 30, 0}}}},
                       {"components", {{{"type", "Light"}, {"shadowStrength", 0.8}}}}});
    objects.push_back({{"name", "Ground"},
                       {"transform", {{"position", {0, -0.5, 0}}, {"scale", {200, 1, 200}}}},
                       {"components",
                        {{{"type", "BoxCollider"}},
                         {{"type", "MeshFilter"}, {"sharedMesh", "meshes/Box.json"}},
                         {{"type", "MeshRenderer"}, {"materials", {"materials/RenderTestGround.json"}}}}}});
    for (int i = 0; i < earlyCrates; ++i)
        for (auto& o : CrateUnderBall("Early " + std::to_string(i), -15.0 + 6.0 * i, -40.0, 0.3))
            objects.push_back(o);
    for (auto& o : CrateUnderBall("Crate", 0.0, 0.0, 95.0))
        objects.push_back(o);
    std::ofstream(to + "/scenes/RunnerLevelEditor.json", std::ios::trunc) << nlohmann::json{{"objects", objects}};
    return to;
}

std::vector<std::string> StillLifeArgs(const Scratch& s, int frames, const char* quality) {
    return {"--headless", "--scene", "RunnerLevelEditor", "--fixed-dt", k_Dt,       "--frames", std::to_string(frames),
            "--quality",  quality,   "--data-dir",        s.dir(),      "--summary"};
}

/// The still life seen after `frames` frames: whether the crate in view is still whole, and how many
/// broken copies there are.
struct Probe {
    bool whole = false;
    int copies = 0;
};

class BreakLook : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { setenv("BOOMRUSH_CONTENT", StillLife(m_Scratch, GetParam()).c_str(), 1); }
    void TearDown() override { unsetenv("BOOMRUSH_CONTENT"); }

    Probe Look(int frames) {
        Scratch data;
        auto r = RunBoomrush(StillLifeArgs(data, frames, k_NoShadows));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        nlohmann::json s = Summary(r);
        EXPECT_EQ(s["errors"], 0) << r.out;
        Probe p;
        for (const auto& root : s["roots"]) {
            p.whole = p.whole || root == "Crate";
            p.copies += root == "CrateBroken" ? 1 : 0;
        }
        return p;
    }

    /// Index (from 0, as --screenshot counts) of the frame in which the crate in view breaks: the
    /// last frame it is drawn whole, taken away at that frame's end. -1 when it never breaks.
    int BreakFrame() {
        int lo = 1, hi = 1200; // whole after lo frames, gone after hi
        if (!Look(lo).whole || Look(hi).whole) return -1;
        while (hi - lo > 1) {
            int mid = (lo + hi) / 2;
            (Look(mid).whole ? lo : hi) = mid;
        }
        return hi - 1;
    }

    /// The pictures of the given frames at a quality level.
    std::vector<PngImage> Pictures(const std::vector<int>& frames, const char* quality) {
        Scratch data;
        std::vector<std::string> args = StillLifeArgs(data, frames.back() + 1, quality);
        for (int f : frames) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(f) + ":" + data.Path(std::to_string(f) + ".png"));
        }
        auto r = RunBoomrush(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<PngImage> out(frames.size());
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_TRUE(out[i].Load(data.Path(std::to_string(frames[i]) + ".png"))) << frames[i];
        return out;
    }

    Scratch m_Scratch;
};

/// Pixels that differ at all between two pictures of the same size.
int Differing(const PngImage& a, const PngImage& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned char *p = a.Pixel(x, y), *q = b.Pixel(x, y);
            n += p[0] != q[0] || p[1] != q[1] || p[2] != q[2] ? 1 : 0;
        }
    return n;
}

TEST_P(BreakLook, TheBrokenCopyLooksLikeTheWholeAtTheMomentOfTheBreak) {
    int early = GetParam();
    int f = BreakFrame();
    ASSERT_GT(f, 2) << "the crate in view never breaks";
    if (early > 0) {
        // Over the budget the oldest copies sank and went (their own fading starts 5 s after their
        // break, long after this one); the crate's break itself adds one.
        Probe before = Look(f), after = Look(f + 1);
        EXPECT_LT(before.copies, early) << "no copy sank before the crate broke";
        EXPECT_GT(before.copies, 0);
        EXPECT_EQ(after.copies, before.copies + 1);
    }
    // Nothing on screen moves but the crate: every pixel of the whole picture counts. Without a
    // shadow map the pictures are the same to the bit, the whole and the copy together in the break's
    // frame and the unmoved pieces alone in the next.
    auto plain = Pictures({f - 1, f, f + 1, f + 24}, k_NoShadows);
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(Differing(plain[0], plain[1]), 0) << "the frame of the break, frame " << f;
    EXPECT_EQ(Differing(plain[0], plain[2]), 0) << "the pieces alone, frame " << f + 1;
    // The pictures are of a crate that broke: a fifth of a second later its pieces have flown.
    EXPECT_GT(Differing(plain[0], plain[3]), 5000);
    // With shadows, a surface drawn from the pieces' own vertices lands in the shadow map within a
    // rounding step of the whole's, which flips the depth test on a few texels at the acne threshold.
    auto shaded = Pictures({f - 1, f, f + 1}, k_Shadows);
    ASSERT_EQ(shaded.size(), 3u);
    EXPECT_LE(Differing(shaded[0], shaded[1]), 8);
    EXPECT_LE(Differing(shaded[0], shaded[2]), 8);
    EXPECT_EQ(Differing(shaded[1], shaded[2]), 0) << "the whole adds nothing to its pieces";
}

INSTANTIATE_TEST_SUITE_P(Crate, BreakLook, ::testing::Values(0, 6), [](const ::testing::TestParamInfo<int>& i) {
    return i.param == 0 ? std::string("FirstBreak") : std::string("AfterTheBudgetSankOlderCopies");
});

} // namespace
