/*
 * Runs the game binary headless, loads the screenshots it writes and checks what they show. For
 * the test scene, a camera rebuilt inside the test projects known world points to pixels, and the
 * colour or brightness there is compared with what the scene should have at that point. Other
 * tests check that a screenshot that can't be taken fails the run, and that a race frame doesn't
 * depend on which earlier frames were drawn.
 */
#include "tests/support/RunBinary.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "tests/support/PngImage.h"

#include <filesystem>
#include <string>
#include <vector>

using testing_support::RunBoomrush;

namespace {

// Adds a colour lookup to the loaded PNG, with channels scaled from 0 to 255 down to 0 to 1, the
// scale of all the thresholds below.
struct Picture : testing_support::PngImage {
    struct Rgb {
        float r, g, b;
        // The weights add up to 1, so a grey keeps its own value and the result stays between 0
        // and 1.
        float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    };
    /// x, y in pixels from the bottom left, as the camera measures them.
    Rgb At(float x, float y) const {
        // A point outside the picture reads the nearest edge pixel instead of running past the
        // buffer, so a wrongly placed sample shows up as a wrong colour.
        int px = std::clamp(static_cast<int>(x), 0, width - 1);
        // The rows are stored from the top, so y is flipped: in a picture 960 high, y 955 becomes
        // row 4.
        int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        // Three bytes per pixel, row after row. Column 270 of row 4 at width 540 starts at (4 *
        // 540 + 270) * 3 = 7290.
        size_t i = (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 3u;
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
    }
};

/// Where world points of the RenderTest scene land in its 540 x 960 pictures (its camera, rebuilt).
struct SceneCamera {
    engine::World world;
    engine::Camera* camera;
    SceneCamera() {
        // The projection yields pixels of this screen size, so it must equal the size of the
        // pictures, or See would sample the wrong places.
        world.SetScreenSize(540, 960);
        auto* go = world.CreateGameObject("Camera");
        go->transform().SetPosition({0, 6, -9});
        go->transform().SetEulerAngles({30, 0, 0});
        // The position and angles above are set by hand and the other camera settings stay at
        // their defaults. If the scene's camera changes, this one must change with it.
        camera = go->AddComponent<engine::Camera>();
    }
    // The depth of the projected point is ignored, so w must lie in front of the camera and be
    // hidden by nothing else for the colour to be its own.
    Picture::Rgb See(const Picture& p, engine::Vector3 w) const {
        engine::Vector3 s = camera->WorldToScreenPoint(w);
        return p.At(s.x, s.y);
    }
};

struct RenderRun : ::testing::Test {
    std::string dir = testing_support::MakeTempDir("boomrush-render");
    SceneCamera scene;
};

TEST_F(RenderRun, HeadlessScreenshotsShowTheTestSceneInItsColours) {
    std::string early = dir + "/early.png", shot = dir + "/out.png";
    // Five frames are numbered 0 to 4, so the second picture is of the last one. The later frame
    // is asked for first, which also checks that the order of the options doesn't matter.
    auto r = RunBoomrush({"--headless", "--scene", "RenderTest", "--frames", "5", "--screenshot", "4:" + shot,
                          "--screenshot", "1:" + early, "--data-dir", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture early_, p;
    ASSERT_TRUE(early_.Load(early)) << "every requested screenshot is written";
    ASSERT_TRUE(p.Load(shot));
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);

    auto sky = p.At(270, 955);
    EXPECT_GT(sky.b, 0.8f) << "near-white sky at the top";
    EXPECT_GE(sky.b, sky.r);

    // The centres of the box's top face and of the face towards the camera, which stands at z -9.
    auto boxTop = scene.See(p, {0, 2, 0}), boxFront = scene.See(p, {0, 1, -1});
    for (auto c : {boxTop, boxFront}) {
        EXPECT_GT(c.r, c.g + 0.25f) << "red box";
        EXPECT_GT(c.r, c.b + 0.25f) << "red box";
    }
    EXPECT_GT(boxTop.luma(), boxFront.luma()) << "the top faces the sun, the front does not";

    auto ground = scene.See(p, {-5, 0, -2});
    EXPECT_GT(ground.g, ground.r + 0.15f) << "green ground";
    EXPECT_GT(ground.g, ground.b + 0.15f) << "green ground";

    // Two ground points mirrored about the box, so both have the same material and only the light
    // differs. The shadow must take away more than a fifth of the brightness: 0.5 in the sun means
    // less than 0.4 in the shade.
    auto shadow = scene.See(p, {2.2f, 0, 0}), sunlit = scene.See(p, {-2.2f, 0, 0});
    EXPECT_LT(shadow.luma(), sunlit.luma() * 0.8f) << "the box casts a shadow away from the sun";

    auto line = scene.See(p, {0, 0.3f, -4});
    EXPECT_GT(line.r, 0.7f);
    EXPECT_GT(line.g, 0.7f);
    EXPECT_LT(line.b, 0.4f) << "yellow line";

    auto spark = scene.See(p, {3.5f, 2.5f, 1});
    EXPECT_GT(spark.r, 0.6f);
    EXPECT_GT(spark.b, 0.6f);
    EXPECT_LT(spark.g, 0.55f) << "magenta particle";

    auto sea = scene.See(p, {0, -0.6f, 30});
    EXPECT_GT(sea.g, sea.r + 0.2f) << "turquoise ocean";
    EXPECT_GT(sea.b, sea.r + 0.2f) << "turquoise ocean";
}

TEST_F(RenderRun, QualityLevelDecidesWhetherThereAreShadows) {
    struct Case {
        const char* level;
        bool shadowed;
    };
    // Level 0 must show no shadow, while 2 and 4 must. The level is kept as text because it goes
    // into both the command line and the file name.
    for (Case c : {Case{"0", false}, Case{"2", true}, Case{"4", true}}) {
        std::string shot = dir + "/q" + c.level + ".png";
        auto r = RunBoomrush({"--headless", "--scene", "RenderTest", "--frames", "2", "--quality", c.level,
                              "--screenshot", "1:" + shot, "--data-dir", dir});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Picture p;
        ASSERT_TRUE(p.Load(shot)) << c.level;
        EXPECT_EQ(p.width, 540) << "full-size pictures at every level";
        float shadow = scene.See(p, {2.2f, 0, 0}).luma(), sunlit = scene.See(p, {-2.2f, 0, 0}).luma();
        if (c.shadowed)
            EXPECT_LT(shadow, sunlit * 0.8f) << "level " << c.level;
        else
            EXPECT_NEAR(shadow, sunlit, 0.06f) << "level " << c.level;
    }
}

TEST_F(RenderRun, ScreenshotsThatCannotBeTakenFailTheRunWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The first case asks for frame 7 of a run that ends after frame 2. The second reaches its
    // frame, but the folder for the picture doesn't exist.
    const Case cases[] = {
        {{"--frames", "3", "--screenshot", "7:" + dir + "/late.png"}, "not taken"},
        {{"--frames", "2", "--screenshot", "1:" + dir + "/missing/dir/x.png"}, "could not be written"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--scene", "RenderTest", "--data-dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunBoomrush(args);
        EXPECT_EQ(r.exitCode, 1) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("boomrush: "), std::string::npos) << r.err;
    }
}

TEST_F(RenderRun, ARaceFrameLooksTheSameWhetherOrNotTheFramesBeforeItWereDrawn) {
    // Figures out of every camera's view are not posed; one drawn again must show its pose of now,
    // not the one it had when last drawn, nor its bind pose.
    auto race = [&](const std::string& name, std::vector<int> frames) {
        // 121 frames make frame 120 the last. Each run has its own data directory, so nothing the
        // first one stores can change the second.
        std::vector<std::string> args = {"--headless", "--seed", "3",          "--scene",       "RunnerLevelEditor",
                                         "--frames",   "121",    "--data-dir", dir + "/" + name};
        for (int f : frames)
            args.insert(args.end(),
                        {"--screenshot", std::to_string(f) + ":" + dir + "/" + name + std::to_string(f) + ".png"});
        return RunBoomrush(args);
    };
    auto drawnBefore = race("drawn", {100, 110, 120});
    ASSERT_EQ(drawnBefore.exitCode, 0) << drawnBefore.err;
    auto firstDrawn = race("first", {120});
    ASSERT_EQ(firstDrawn.exitCode, 0) << firstDrawn.err;
    Picture earlier, a, b;
    ASSERT_TRUE(earlier.Load(dir + "/drawn110.png"));
    ASSERT_TRUE(a.Load(dir + "/drawn120.png"));
    ASSERT_TRUE(b.Load(dir + "/first120.png"));
    // Guards the comparison below, which a picture that never changes would pass as well.
    EXPECT_NE(earlier.rgb, a.rgb) << "the race moves between the two frames";
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    EXPECT_TRUE(a.rgb == b.rgb) << "frame 120 differs when frames 100 and 110 were drawn";
    std::filesystem::remove_all(dir);
}

} // namespace
