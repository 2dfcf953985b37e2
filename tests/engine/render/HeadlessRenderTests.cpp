/*
 * Renders a small scene off-screen with the real RenderSystem and judges the pixels it reads back.
 * SetUp attaches a 270 by 480 output and builds the scene; Draw runs one frame and fills the pixel
 * buffer, and only then can At and Pixel be used. The tests compare colours with wide margins, not
 * exact values. The quality level is global state that several tests change, so it is set at the
 * start and put back at the end.
 */
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include "engine/render/HeadlessGraphics.h"
#include "engine/render/PngWriter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace render_test;

namespace {

struct Rgb {
    float r, g, b;
    // Perceived brightness; the weights add up to 1, so white gives 1 and a grey gives its own
    // value.
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

/// A small lit scene drawn off-screen: a red box on a green plane, a yellow line, magenta particles,
/// and the sun from the -x side so that the box's shadow falls towards +x.
class HeadlessRender : public ::testing::Test {
  protected:
    testing_support::TestWorld tw;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* box = nullptr;
    // Four bytes per pixel, with the bottom row first; replaced by each Draw.
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        QualitySettings::SetQualityLevel(QualitySettings::k_DefaultLevel);
        std::string error;
        auto out = HeadlessGraphics::Create(270, 480, error);
        ASSERT_TRUE(out) << error;
        system = &tw.world.AddSystem<RenderSystem>();
        // The system takes ownership of the output, so `out` must not be used after this line.
        ASSERT_TRUE(system->AttachOutput(std::move(out)));

        GameObject* cam = tw.Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 6, -9});
        cam->transform().SetEulerAngles({30, 0, 0});
        camera = cam->AddComponent<Camera>();
        // Fog would mix its own colour into the surfaces and blur the differences the tests
        // measure.
        camera->fog = false;

        GameObject* sun = tw.Make("Sun");
        // Turned 90 degrees and tilted 45 down, the light travels equally far along +x and
        // downwards. The box is 2 high and its side is at x = 1, so its shadow covers the ground
        // from x = 1 to x = 3.
        sun->transform().SetEulerAngles({45, 90, 0});
        light = sun->AddComponent<Light>();
        light->shadowStrength = 0.8f;

        AddMeshObject(tw.world, "Ground", Plane(30), Color(0.35f, 0.75f, 0.35f), {0, 0, 0});
        box = AddMeshObject(tw.world, "Box", Box({2, 2, 2}), Color(0.9f, 0.15f, 0.15f), {0, 1, 0});

        GameObject* lineObj = tw.Make("Line");
        auto* line = lineObj->AddComponent<LineRenderer>();
        line->SetPositionCount(2);
        std::vector<Vector3> pts = {{-4, 0.3f, -4}, {4, 0.3f, -4}};
        line->SetPositions(pts);
        line->startWidth = line->endWidth = 0.4f;
        line->startColor = line->endColor = Color(1.0f, 0.9f, 0.1f);
        line->softEdges = false;
        line->SetSharedMaterial(std::make_shared<Material>(Color::White(), Shading::Unlit));

        GameObject* fx = tw.Make("Sparkles");
        fx->transform().SetPosition({3.5f, 2.5f, 1});
        auto* parts = fx->AddComponent<FixedParticles>();
        parts->particles.push_back({{3.5f, 2.5f, 1}, 1.6f, Color(1, 0, 1, 1), 0});
    }

    void TearDown() override { QualitySettings::SetQualityLevel(QualitySettings::k_DefaultLevel); }

    // Draws the scene as it stands now, so changes to the quality level or to objects must come
    // first. The tests judge the buffer; the PNG is there to be looked at.
    void Draw(const char* pngName) {
        tw.RunFrames(1);
        ASSERT_TRUE(system->ReadPixels(pixels, width, height));
        auto path = std::filesystem::path(::testing::TempDir()) / pngName;
        PngWriter::Write(path.string(), width, height, pixels);
    }

    // Colour at the pixel a world point projects to. It is whatever is drawn in front there, so
    // the point must be visible. Points off the screen read the nearest edge pixel, which keeps
    // the index in range. Screen and buffer both start at the bottom left, so no flip is needed:
    // pixel (135, 240) is at byte (240 * 270 + 135) * 4 = 259740.
    Rgb At(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        int x = std::clamp(static_cast<int>(s.x), 0, width - 1), y = std::clamp(static_cast<int>(s.y), 0, height - 1);
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
    }
    // Unlike At this does not clamp, so the caller must stay inside the picture.
    Rgb Pixel(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
    }
};

TEST_F(HeadlessRender, ShowsEachPartOfTheSceneInItsColour) {
    Draw("render_scene.png");
    ASSERT_EQ(width, 270);
    ASSERT_EQ(height, 480);

    // Rows count from the bottom, so this is just under the top edge, above everything in the
    // scene.
    Rgb sky = Pixel(width / 2, height - 2);
    EXPECT_GT(sky.b, sky.r) << "sky";
    EXPECT_GT(sky.b, 0.6f) << "sky";

    // The middles of the top and front faces, the two that face a camera placed above the box and
    // at negative z.
    for (Vector3 p : {Vector3(0, 2, 0), Vector3(0, 1, -1)}) {
        Rgb c = At(p);
        EXPECT_GT(c.r, c.g + 0.25f) << "box at " << p.y << "," << p.z;
        EXPECT_GT(c.r, c.b + 0.25f) << "box at " << p.y << "," << p.z;
    }
    Rgb ground = At({-5, 0, -2});
    EXPECT_GT(ground.g, ground.r + 0.15f);
    EXPECT_GT(ground.g, ground.b + 0.15f);

    Rgb line = At({0, 0.3f, -4});
    EXPECT_GT(line.r, 0.7f);
    EXPECT_GT(line.g, 0.7f);
    EXPECT_LT(line.b, 0.4f);

    Rgb spark = At({3.5f, 2.5f, 1});
    EXPECT_GT(spark.r, 0.6f);
    EXPECT_GT(spark.b, 0.6f);
    EXPECT_LT(spark.g, 0.55f);
}

TEST_F(HeadlessRender, ShadowsFollowTheQualityLevel) {
    struct Case {
        int level;
        bool shadowed;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
        QualitySettings::SetQualityLevel(c.level);
        Draw(("render_quality_" + std::to_string(c.level) + ".png").c_str());
        ASSERT_EQ(width, 270) << "the picture keeps its size at level " << c.level;
        // Mirrored ground points on either side of the box: x = 2.2 is inside the shadow that runs
        // from 1 to 3, and x = -2.2 is on the sunny side. Without shadows both should be equally
        // bright.
        float inShadow = At({2.2f, 0, 0}).luma(), inSun = At({-2.2f, 0, 0}).luma();
        if (c.shadowed)
            EXPECT_LT(inShadow, inSun * 0.8f) << "level " << c.level;
        else
            EXPECT_NEAR(inShadow, inSun, 0.06f) << "level " << c.level;
    }
}

TEST_F(HeadlessRender, BloomGlowsAroundBrightThingsFromLevelThree) {
    box->material()->emission = Color(1, 1, 1);
    // Just left of the glowing box's silhouette, on the sunlit ground.
    auto nextToBox = [&] {
        // The middle of the front face's left edge; four pixels further left is off the box, so
        // extra brightness there can only have spread from it.
        Vector3 edge = camera->WorldToScreenPoint({-1, 1, -1});
        return Pixel(static_cast<int>(edge.x) - 4, static_cast<int>(edge.y)).luma();
    };
    QualitySettings::SetQualityLevel(2);
    Draw("render_bloom_off.png");
    float without = nextToBox();
    QualitySettings::SetQualityLevel(3);
    Draw("render_bloom_on.png");
    float with = nextToBox();
    EXPECT_GT(with, without + 0.05f);
}

TEST_F(HeadlessRender, InstancesOfOneMeshAreOneDrawCall) {
    auto mesh = Box({0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 30; ++i)
        AddMeshObject(tw.world, "Runner", mesh, Color(0.1f * static_cast<float>(i % 10), 0.5f, 0.9f),
                      {static_cast<float>(i % 6) - 3.0f, 0.25f, static_cast<float>(i / 6)});
    Draw("render_instances.png");
    // Taken with thirty boxes already in the scene, so the mesh has its draw call and thirty more,
    // in another colour, should only lengthen the instance list.
    int before = system->stats().drawCalls;
    for (int i = 0; i < 30; ++i)
        AddMeshObject(tw.world, "More", mesh, Color(1, 1, 0), {0, 3, static_cast<float>(i)});
    Draw("render_instances_more.png");
    EXPECT_EQ(system->stats().drawCalls, before) << "30 more boxes of the same mesh add no draw call";
    EXPECT_GE(system->stats().instances, 60);
}

TEST_F(HeadlessRender, NothingIsDrawnWhenDrawingIsOff) {
    system->SetDrawing(false);
    // The world keeps running its frames; only the drawing, and with it the count, stands still.
    tw.RunFrames(3);
    EXPECT_EQ(system->framesDrawn(), 0);
    system->SetDrawing(true);
    tw.RunFrames(1);
    EXPECT_EQ(system->framesDrawn(), 1);
}

TEST_F(HeadlessRender, ScreenshotWritesAPngAndReportsAFailedWrite) {
    tw.RunFrames(1);
    auto dir = std::filesystem::path(::testing::TempDir());
    auto good = dir / "render_shot.png";
    // Removes a picture left by an earlier run, so the size check can only pass on a newly written
    // one.
    std::filesystem::remove(good);
    EXPECT_TRUE(system->SaveScreenshot(good.string()));
    EXPECT_GT(std::filesystem::file_size(good), 1000u);
    // The directory does not exist, so the write fails. That must give false and also log an error
    // that names the path.
    EXPECT_FALSE(system->SaveScreenshot((dir / "no-such-dir" / "x.png").string()));
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_NE(Log::Errors().back().find("no-such-dir"), std::string::npos);
}

} // namespace
