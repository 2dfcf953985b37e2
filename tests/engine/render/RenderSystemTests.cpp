/*
 * Checks which mesh renderers reach the render queue, which camera and light count as the main
 * ones, and how the render system behaves with nothing to draw to. The culling tests place boxes
 * around a camera at the origin looking along +z, build the queue and count its meshes. Counts are
 * taken both without a RenderSystem in the world, when the world is searched, and with one, when
 * its lists must keep up with objects being added, disabled, hidden and destroyed.
 */
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace render_test;

namespace {

struct Culling : ::testing::Test {
    testing_support::TestWorld tw;
    Camera* cam = nullptr;
    // Reused by every call of Drawn(); the falling counts below hold only if BuildQueue starts it
    // afresh instead of appending.
    RenderQueue q;
    void SetUp() override { cam = tw.Make("Camera")->AddComponent<Camera>(); }
    size_t Drawn() {
        RenderSystem::BuildQueue(tw.world, *cam, 0.5625f, q);
        return q.meshes().size();
    }
};

TEST_F(Culling, OnlyVisibleRenderersInFrontOfTheCameraAreSubmitted) {
    auto mesh = Box({1, 1, 1});
    AddMeshObject(tw.world, "Ahead", mesh, Color::White(), {0, 0, 10});
    AddMeshObject(tw.world, "Behind", mesh, Color::White(), {0, 0, -10});
    AddMeshObject(tw.world, "FarLeft", mesh, Color::White(), {-100, 0, 10});
    // Straight ahead, so only the distance of 2000 can exclude it.
    AddMeshObject(tw.world, "BeyondFar", mesh, Color::White(), {0, 0, 2000});
    auto* off = AddMeshObject(tw.world, "Disabled", mesh, Color::White(), {0, 0, 12});
    off->SetEnabled(false);
    auto* hidden = AddMeshObject(tw.world, "Inactive", mesh, Color::White(), {0, 0, 14});
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(Culling, ABoxOnlyPartlyInViewIsKept) {
    // The box spans x from -40 to 0: its centre is far to the left, but its right end reaches the
    // middle of the view. A test of the centre alone would drop it.
    AddMeshObject(tw.world, "Big", Box({40, 1, 1}), Color::White(), {-20, 0, 10});
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(Culling, TheSystemsListsFollowEnablingAndFindWhatCameBeforeIt) {
    auto mesh = Box({1, 1, 1});
    auto* early = AddMeshObject(tw.world, "Early", mesh, Color::White(), {0, 0, 10});
    // Without a render system the world is searched; with one, its lists are used.
    EXPECT_EQ(Drawn(), 1u);
    // The camera and "Early" exist before the system does, so it has to pick up what is already in
    // the world as well as what comes later.
    tw.world.AddSystem<RenderSystem>();
    EXPECT_EQ(Drawn(), 1u);
    EXPECT_EQ(Camera::main(), cam);
    auto* late = AddMeshObject(tw.world, "Late", mesh, Color::White(), {0, 0, 12});
    EXPECT_EQ(Drawn(), 2u);
    early->SetEnabled(false);
    EXPECT_EQ(Drawn(), 1u);
    late->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(), 0u);
    early->SetEnabled(true);
    late->gameObject().SetActive(true);
    EXPECT_EQ(Drawn(), 2u);
    // Takes effect within the call: no frame runs between this and the next count, so the lists
    // may not keep the destroyed renderer.
    Object::DestroyImmediate(&late->gameObject());
    EXPECT_EQ(Drawn(), 1u);
    // A camera tagged "MainCamera" made later is the main one; switched off, the first one is.
    GameObject* second = tw.Make("Main");
    second->SetTag("MainCamera");
    auto* main = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    // Disabling the tagged camera is enough to lose the role; the untagged one takes over although
    // the tag is still in place.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
    // The sun is the first enabled light.
    EXPECT_EQ(Light::main(), nullptr);
    auto* sun = tw.Make("Sun")->AddComponent<Light>();
    auto* lamp = tw.Make("Lamp")->AddComponent<Light>();
    EXPECT_EQ(Light::main(), sun);
    sun->SetEnabled(false);
    EXPECT_EQ(Light::main(), lamp);
}

TEST(RenderSystemWithoutOutput, DrawsNothingAndReportsScreenshotsAsFailures) {
    testing_support::TestWorld tw;
    auto& system = tw.world.AddSystem<RenderSystem>();
    tw.Make("Camera")->AddComponent<Camera>();
    // Frames run normally without an output, yet the count of drawn frames stays at 0.
    tw.RunFrames(2);
    EXPECT_FALSE(system.hasOutput());
    EXPECT_EQ(system.framesDrawn(), 0);
    EXPECT_FALSE(system.SaveScreenshot("/tmp/never.png"));
    // An assertion rather than an expectation, because back() on an empty list would be undefined.
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_NE(Log::Errors().back().find("/tmp/never.png"), std::string::npos);
    EXPECT_FALSE(system.AttachOutput(nullptr));
}

} // namespace
