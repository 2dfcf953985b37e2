#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace render_test;

namespace {

struct Culling : ::testing::Test {
    testing_support::TestWorld tw;
    Camera* cam = nullptr;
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
    AddMeshObject(tw.world, "BeyondFar", mesh, Color::White(), {0, 0, 2000});
    auto* off = AddMeshObject(tw.world, "Disabled", mesh, Color::White(), {0, 0, 12});
    off->SetEnabled(false);
    auto* hidden = AddMeshObject(tw.world, "Inactive", mesh, Color::White(), {0, 0, 14});
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(Culling, ABoxOnlyPartlyInViewIsKept) {
    AddMeshObject(tw.world, "Big", Box({40, 1, 1}), Color::White(), {-20, 0, 10});
    EXPECT_EQ(Drawn(), 1u);
}

TEST(RenderSystemWithoutOutput, DrawsNothingAndReportsScreenshotsAsFailures) {
    testing_support::TestWorld tw;
    auto& system = tw.world.AddSystem<RenderSystem>();
    tw.Make("Camera")->AddComponent<Camera>();
    tw.RunFrames(2);
    EXPECT_FALSE(system.hasOutput());
    EXPECT_EQ(system.framesDrawn(), 0);
    EXPECT_FALSE(system.SaveScreenshot("/tmp/never.png"));
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_NE(Log::Errors().back().find("/tmp/never.png"), std::string::npos);
    EXPECT_FALSE(system.AttachOutput(nullptr));
}

} // namespace
