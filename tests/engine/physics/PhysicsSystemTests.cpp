#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/World.h"

namespace physics_test {
namespace {

/// Loads content from inside a frame hook, as the scene manager does at the end of a frame.
class LateLoader : public EngineSystem {
  public:
    bool loaded = false;
    void EndFrame(World& world) override {
        if (loaded) return;
        loaded = true;
        GameObject* go = world.CreateGameObject("Loaded");
        go->AddComponent<BoxCollider>();
    }
};

/// Only counts its end-of-frame calls.
class Counter : public EngineSystem {
  public:
    int frames = 0;
    void EndFrame(World&) override { ++frames; }
};

TEST(PhysicsSystem, IsAddedSafelyWhenTheFirstColliderAppearsInsideAFrameHook) {
    testing_support::TestWorld tw;
    auto& loader = tw.world.AddSystem<LateLoader>();
    // A system after the loader, so that the hook loop goes on past the moment the physics joins.
    auto& counter = tw.world.AddSystem<Counter>();
    tw.RunFrames(2, 0.02f);
    EXPECT_TRUE(loader.loaded);
    EXPECT_EQ(counter.frames, 2);
    ASSERT_NE(tw.world.GetSystem<PhysicsWorld>(), nullptr);
    EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 0.1f).size(), 1u);
}

TEST(PhysicsSystem, TearsDownWithLiveBodiesAndContacts) {
    auto tw = std::make_unique<testing_support::TestWorld>();
    GameObject* ground = tw->Make("Ground");
    ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
    GameObject* box = tw->Make("Box");
    box->transform().SetPosition({0, 0.9f, 0});
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    tw->RunFrames(5, 0.02f);
    EXPECT_GT(PhysicsWorld::Of(tw->world).manifoldCount(), 0);
    tw.reset();
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

TEST(PhysicsSystem, EachWorldAnswersQueriesWithItsOwnColliders) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto first = std::make_unique<testing_support::TestWorld>();
        first->Make("Box")->AddComponent<BoxCollider>();
        EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 0.1f).size(), 1u);
        {
            // A world made while another lives is current until it goes.
            testing_support::TestWorld nested;
            EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 0.1f).empty());
        }
        EXPECT_EQ(Physics::OverlapSphere(Vector3::Zero(), 0.1f).size(), 1u);
        first.reset();
        // A new world, possibly where the old one was, starts without the old one's colliders.
        testing_support::TestWorld next;
        EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 0.1f).empty());
    }
}

} // namespace
} // namespace physics_test
