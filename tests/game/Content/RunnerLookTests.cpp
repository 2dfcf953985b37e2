/*
 * Renders runners and an explosion off screen and checks the colours of the pixels where chosen
 * world points land. The fixture's SetUp builds the scene: output, camera, sun and ground. A test
 * then adds its figure, runs frames, places the camera and calls Shoot, which fills the pixel
 * buffer that At reads. At projects through the current camera, so the camera must not move
 * between Shoot and the samples taken from it.
 */
#include "tests/support/TestWorld.h"

#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessGraphics.h"
#include "engine/render/HumanoidSkeleton.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

struct FigureLook : ::testing::Test {
    testing_support::TestWorld tw;
    RenderSystem* system = nullptr;
    std::shared_ptr<AnimatorController> runnerController;
    GameObject* cam = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        app::RegisterAllTypes();
        // The controller can only be loaded once the types are registered and the registry is part
        // of the world.
        runnerController = tw.world.AddSystem<AssetRegistry>().Load<AnimatorController>("animators/runner.json");
        ASSERT_TRUE(runnerController);
        std::string error;
        // The size is fixed, so the sampled points land on the same pixels in every run.
        auto out = HeadlessGraphics::Create(270, 480, error);
        ASSERT_TRUE(out) << error;
        system = &tw.world.AddSystem<RenderSystem>();
        ASSERT_TRUE(system->AttachOutput(std::move(out)));
        cam = tw.Make("Main Camera");
        cam->SetTag("MainCamera");
        // Fog would tint surfaces with distance and shift the colours that the tests compare.
        cam->AddComponent<Camera>()->fog = false;
        GameObject* sun = tw.Make("Sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        GameObject* ground = tw.Make("Ground");
        ground->AddComponent<MeshFilter>()->SetMesh(ProceduralMeshes::Plane(40, 80));
        ground->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Color::Hex(0xE8DCC0)));
    }

    Animator* Runner(Vector3 at, Color body, Color accent, float yaw = 0) {
        GameObject* go = tw.Make("Runner");
        go->transform().SetPosition(at);
        go->transform().SetEulerAngles({0, yaw, 0});
        auto* a = go->AddComponent<Animator>();
        a->SetController(runnerController);
        auto* smr = go->AddComponent<SkinnedMeshRenderer>();
        // Order matters: the first material colours the body, the second the accents such as the
        // belt, and the third is the same dark colour for every runner.
        smr->SetSharedMaterials({std::make_shared<Material>(body), std::make_shared<Material>(accent),
                                 std::make_shared<Material>(Color::Hex(0x222233))});
        return a;
    }

    /// Draws a frame and reads it back; with FIGURE_PREVIEW_DIR set, also keeps it as a PNG to look at.
    void Shoot(const char* name) {
        // Draws a new frame so that camera changes made just before the call reach the pixels.
        // This also advances the animation by one frame.
        tw.RunFrames(1);
        ASSERT_TRUE(system->ReadPixels(pixels, width, height));
        if (const char* dir = std::getenv("FIGURE_PREVIEW_DIR"))
            PngWriter::Write((std::filesystem::path(dir) / name).string(), width, height, pixels);
    }
    Color At(Vector3 world) const {
        Vector3 s = cam->GetComponent<Camera>()->WorldToScreenPoint(world);
        // A point outside the picture is moved to the nearest edge pixel, so the index stays
        // within the buffer: with a width of 270, x = 300 becomes 269.
        int x = std::clamp(static_cast<int>(s.x), 0, width - 1), y = std::clamp(static_cast<int>(s.y), 0, height - 1);
        // Pixels are stored row by row with four bytes each: at width 270, pixel (10, 2) starts at
        // (2 * 270 + 10) * 4 = 2200. The fourth byte is not used.
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
    }
    /// The red body or its gold accents; neither sky nor sand passes.
    static bool FigureColour(Color c) { return c.r > c.b + 0.3f && c.r > 0.4f; }
};

} // namespace

struct ViewCase {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
};

TEST_F(FigureLook, RunningFigureIsDrawnWhereItsBonesAreFromBehindAndTheSide) {
    // Skinned on the GPU: a wrong palette would scatter the parts away from their bones.
    Animator* runner = Runner({0, 0, 0}, Color::Hex(0xE53935), Color::Hex(0xFFC107));
    runner->SetFloat("Speed", 9.0f);
    // Lets the run get going, so the bones are well away from their resting places when the
    // picture is taken.
    tw.RunFrames(20);
    // The first camera stands behind and above, tilted 20 degrees down; the second stands at x = 5
    // and is turned by -90 degrees to look back at the figure.
    const ViewCase views[] = {{"chase.png", {0, 3.2f, -5.0f}, {20, 0, 0}}, {"side.png", {5, 1.2f, 0}, {4, -90, 0}}};
    for (const ViewCase& v : views) {
        SCOPED_TRACE(v.name);
        cam->transform().SetPosition(v.cameraPosition);
        cam->transform().SetEulerAngles(v.cameraEuler);
        Shoot(v.name);
        struct Probe {
            HumanoidBone bone;
            // Offset along the bone's own y axis, which moves the sample off the joint and into
            // the part: up into the head, down along the shin.
            float up;
        };
        for (Probe probe : {Probe{HumanoidBone::Chest, 0.0f}, Probe{HumanoidBone::Head, 0.14f},
                            Probe{HumanoidBone::LowerLegL, -0.2f}, Probe{HumanoidBone::LowerLegR, -0.2f}}) {
            // Read after Shoot on purpose: the frame drawn there moved the bones, and matrices
            // taken earlier would point at the previous pose. The w of 1 makes the bone's
            // translation count.
            glm::vec4 p = runner->BoneMatrix(probe.bone) * glm::vec4(0, probe.up, 0, 1);
            EXPECT_TRUE(FigureColour(At({p.x, p.y, p.z}))) << HumanoidSkeleton::Name(probe.bone);
        }
        EXPECT_FALSE(FigureColour(At({0, 2.3f, 0}))) << "nothing drawn above the head";
    }
}

TEST_F(FigureLook, PlayerColoursShowOnBodyAndAccents) {
    Animator* runner = Runner({0, 0, 0}, Color::Hex(0xF5F5F5), Color::Hex(0xFFC107));
    tw.RunFrames(5);
    // In front of the figure, turned by 180 degrees to look back at it.
    cam->transform().SetPosition({0, 1.2f, 3.5f});
    cam->transform().SetEulerAngles({0, 180, 0});
    Shoot("front.png");
    glm::vec4 chest = runner->BoneMatrix(HumanoidBone::Chest) * glm::vec4(0, 0.05f, 0.0f, 1);
    Color body = At({chest.x, chest.y, chest.z});
    // The sun is behind the runner, so its front is white in shade.
    EXPECT_GT(body.r, 0.3f);
    // White in shade turns grey, so the test compares the channels with each other instead of
    // expecting a bright value.
    EXPECT_LT(std::fabs(body.r - body.b), 0.1f) << "white body";
    EXPECT_LT(std::fabs(body.r - body.g), 0.1f) << "white body";
    // The belt sits on the hips, in front of the body.
    Color belt = At({0, 1.0f, 0.2f});
    EXPECT_GT(belt.r, belt.b + 0.3f) << "gold belt";
    // Green tells gold from red: gold 0xFFC107 has 0.76 green against 0.03 blue, while a red such
    // as 0xE53935 has nearly equal amounts of both.
    EXPECT_GT(belt.g, belt.b + 0.15f) << "gold belt";
}

TEST_F(FigureLook, ExplosionTemplateDrawsAWarmBurst) {
    auto t = AssetRegistry::Current()->LoadTemplate("templates/effects/Explosion.json");
    ASSERT_TRUE(t);
    Instantiate(t, {0, 1, 4}, Quaternion::Identity());
    // Gives the particles time to spread before the picture is taken.
    tw.RunFrames(8);
    cam->transform().SetPosition({0, 2.5f, -4});
    cam->transform().SetEulerAngles({10, 0, 0});
    Shoot("explosion.png");
    int warm = 0;
    // Samples eight points around the centre, four across and two in height. Five must be warm,
    // which leaves room for gaps between particles.
    for (float dx : {-1.0f, -0.5f, 0.5f, 1.0f})
        for (float dy : {-0.5f, 0.5f}) {
            Color c = At({dx, 1 + dy, 4});
            // The limit on blue keeps out white and the sand colour, whose blue is 0.75.
            if (c.r > 0.8f && c.g > 0.35f && c.b < 0.5f) ++warm;
        }
    EXPECT_GE(warm, 5);
}
