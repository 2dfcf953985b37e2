/*
 * Loads the real effect templates from content, instantiates them and plays them in a world at 60
 * frames a second. The checks look at what would be drawn: each particle system in the tree
 * submits to a render queue, and the tests judge the colours, sizes and positions found there. The
 * explosion has to run by itself and then remove its object, while the sparkles have to wait for
 * `Play` and outlive `Stop`.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float k_Dt = 1.0f / 60.0f;

struct EffectFixture : ::testing::Test {
    World world;
    EffectFixture() {
        // Registration comes before any template is loaded, and the cleared log lets a test treat
        // every error it finds as its own.
        RegisterRenderTypes();
        Log::Clear();
    }
    GameObject* Make(const char* path, Vector3 at = {}) {
        auto t = AssetRegistry::Current()->LoadTemplate(path);
        EXPECT_TRUE(t) << path;
        // Gives null when the template did not load, so callers assert the result before they use
        // it.
        return t ? Instantiate(t, at, Quaternion::Identity()) : nullptr;
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(k_Dt);
    }
    /// Particles of every system in the tree, as they would be drawn.
    static RenderQueue Drawn(GameObject& root) {
        RenderQueue q;
        for (ParticleSystem* ps : root.GetComponentsInChildren<ParticleSystem>())
            ps->Submit(q);
        return q;
    }
};

} // namespace

TEST_F(EffectFixture, ExplosionBurstsOrangeThenLeavesGreySmokeAndRemovesItself) {
    GameObject* root = Make("templates/effects/Explosion.json", {3, 0, 50});
    ASSERT_TRUE(root);
    // The handle turns false once the object is destroyed, whereas `root` would dangle. After the
    // last run of frames only the handle may be used.
    Ref<GameObject> handle(root);
    ASSERT_TRUE(Log::Errors().empty());
    RunFrames(6);

    RenderQueue q = Drawn(*root);
    int warm = 0;
    for (const BillboardParticle& p : q.particles()) {
        EXPECT_LT((p.position - Vector3(3, 0, 50)).Magnitude(), 6.0f);
        // Warm means strong red, a fair amount of green and clearly less blue: with green at 0.6,
        // blue must stay below 0.42.
        if (p.color.r > 0.8f && p.color.g > 0.4f && p.color.b < 0.7f * p.color.g) ++warm;
    }
    EXPECT_GE(warm, 30) << "an orange-yellow burst";
    bool flash = false;
    for (const ParticleDraw& d : q.particleDraws())
        flash = flash || d.additive;
    EXPECT_TRUE(flash) << "a bright flash at the start";

    RunFrames(24); // the smoke follows the fire
    int grey = 0;
    q = Drawn(*root);
    // Grey means red and blue nearly equal at middle brightness, which leaves out both the orange
    // fire and near-white or near-black particles.
    for (const BillboardParticle& p : q.particles())
        if (std::fabs(p.color.r - p.color.b) < 0.1f && p.color.r > 0.3f && p.color.r < 0.9f) ++grey;
    EXPECT_GE(grey, 10) << "a puff of grey smoke";

    RunFrames(36); // one second: the fire is out, the smoke still drifts
    EXPECT_TRUE(handle);
    RenderQueue later = Drawn(*root);
    EXPECT_GT(later.particles().size(), 0u);
    // This brings the total to 186 frames, or 3.1 s, by which time the object must be gone.
    RunFrames(120);
    EXPECT_FALSE(handle) << "the effect cleans up after its last puff";
}

TEST_F(EffectFixture, SparklesWaitForPlayThenTrailAGoldenStream) {
    GameObject* root = Make("templates/effects/Sparkles.json");
    ASSERT_TRUE(root);
    auto* ps = root->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    RunFrames(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    for (int i = 0; i < 60; ++i) {
        // The object moves 0.15 per frame, 9 units a second, and ends at z 8.85. A spread of more
        // than 3 therefore needs particles that stay where they were born for at least a third of
        // a second.
        root->transform().SetPosition({0, 1, i * 0.15f});
        RunFrames(1);
    }
    EXPECT_GT(ps->particleCount(), 15);
    RenderQueue q = Drawn(*root);
    // The limits start reversed so that the first particle sets both. With no particles the spread
    // stays hugely negative and the check fails.
    float minZ = 1e9f, maxZ = -1e9f;
    for (const BillboardParticle& p : q.particles()) {
        EXPECT_GT(p.color.r, 0.9f);
        EXPECT_GE(p.color.g, p.color.b);
        EXPECT_LT(p.size, 0.6f);
        minZ = std::min(minZ, p.position.z);
        maxZ = std::max(maxZ, p.position.z);
    }
    EXPECT_GT(maxZ - minZ, 3.0f) << "left behind along the way";

    ps->startSize = 2.0f; // a runner twice the size
    ps->Stop();
    RunFrames(60);
    EXPECT_EQ(ps->particleCount(), 0);
    // An effect that is reused must not disable its object once it has run dry.
    EXPECT_TRUE(root->activeSelf()) << "the sparkles stay for the next boost";
}
