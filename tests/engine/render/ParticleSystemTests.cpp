/*
 * Tests the particle simulation through its public settings: emission by rate and by bursts, the
 * play and stop states, motion, simulation space and what gets submitted for drawing. Most tests
 * take a silent system from the fixture, set it up, call `Play`, and then advance time either with
 * world frames or directly with `Simulate`. World frames go through the time scale and stop
 * actions, while `Simulate` gives one system an exact step. The seed is fixed and the default life
 * is long, so particle counts can be worked out from the elapsed time.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// At 0.02 s a frame, 50 frames make one second; the frame counts below rest on this.
constexpr float k_Dt = 0.02f;

struct ParticleFixture : ::testing::Test {
    World world;

    /// A quiet system: no emission until a test asks for some, fixed seed, long life.
    ParticleSystem* Make(const char* name = "Effect") {
        GameObject* go = world.CreateGameObject(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        // A system added to an active object starts playing at once, so it is stopped here to let
        // the test change settings before its own `Play`.
        ps->Stop();
        ps->rateOverTime = 0.0f;
        ps->randomSeed = 7;
        // Ten seconds outlasts the time these tests simulate, so unless a test shortens it, the
        // particle count equals the number born.
        ps->startLifetime = {10.0f, 10.0f};
        return ps;
    }
    void RunFrames(int n, float dt = k_Dt) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(dt);
    }
};

} // namespace

TEST_F(ParticleFixture, PlaysOnAwakeUnlessToldNot) {
    GameObject* a = world.CreateGameObject("A");
    EXPECT_TRUE(a->AddComponent<ParticleSystem>()->isPlaying());
    GameObject* b = world.CreateGameObject("B");
    // Switching the object off first holds back the awake step, which leaves time to clear
    // `playOnAwake` before the object is activated.
    b->SetActive(false);
    auto* quiet = b->AddComponent<ParticleSystem>();
    quiet->playOnAwake = false;
    b->SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(ParticleFixture, BurstEmitsOnceAndDiesAfterItsLifetime) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->startLifetime = {0.5f, 0.5f};
    // The four values are the start time, the particles per cycle, the number of cycles and the
    // gap between cycles.
    ps->bursts = {{0.0f, 30, 1, 0.1f}};
    ps->Play();
    RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 30);
    RunFrames(24); // 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "a non-looping system plays out its duration";
    // That makes 55 frames, or 1.1 s, just past the duration of 1 s. Playing ends only then,
    // although the last particle died at about 0.5 s.
    RunFrames(30);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleFixture, RepeatedBurstsAddUpAtTheirTimes) {
    ParticleSystem* ps = Make();
    ps->bursts = {{0.1f, 5, 3, 0.2f}}; // at 0.1, 0.3 and 0.5 s
    ps->duration = 2.0f;
    ps->Play();
    const struct {
        int frames;
        int count;
    } steps[] = {{4, 0}, {2, 5}, {10, 10}, {10, 15}, {50, 15}};
    // The frames add up to 0.08, 0.12, 0.32, 0.52 and 1.52 s, so each check falls shortly after a
    // cycle is due, or well clear of one. The last is still inside the 2 s duration, so no new
    // loop adds a burst.
    for (const auto& s : steps) {
        RunFrames(s.frames);
        EXPECT_EQ(ps->particleCount(), s.count) << "at " << ps->time();
    }
}

TEST_F(ParticleFixture, LoopingRepeatsBurstsEveryLoop) {
    ParticleSystem* ps = Make();
    ps->duration = 0.5f;
    ps->bursts = {{0.0f, 4, 1, 0.1f}};
    ps->Play();
    RunFrames(95); // 1.9 s: loops start at 0, 0.5, 1.0 and 1.5
    // Four loops of 4 particles give 16; the fifth loop would begin at 2.0 s.
    EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(ParticleFixture, SteadyRateKeepsRateTimesLifetimeAlive) {
    const struct { float rate, lifetime; } cases[] = {{20.0f, 0.5f}, {50.0f, 1.0f}, {7.0f, 2.0f}, {100.0f, 0.05f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        ParticleSystem* ps = Make();
        ps->rateOverTime = c.rate;
        ps->startLifetime = {c.lifetime, c.lifetime};
        ps->Play();
        // Three seconds is longer than the longest lifetime of 2 s, so births and deaths have
        // balanced out. The expected counts are 10, 50, 14 and 5.
        RunFrames(150);
        EXPECT_NEAR(ps->particleCount(), c.rate * c.lifetime, 1.0f);
        // Removes the system so that the next case runs alone in the world.
        Object::DestroyImmediate(&ps->gameObject());
    }
}

TEST_F(ParticleFixture, RateDoesNotDependOnTheFrameTime) {
    ParticleSystem* slow = Make("Slow");
    ParticleSystem* fast = Make("Fast");
    for (ParticleSystem* ps : {slow, fast}) {
        ps->rateOverTime = 33.0f;
        ps->Play();
    }
    // Both systems cover one second, in steps of 0.1 s and 0.01 s. At rate 33 that is 3.3 and 0.33
    // particles a step, so the fraction has to carry over: dropping it would give 30 and 0.
    for (int i = 0; i < 10; ++i)
        slow->Simulate(0.1f);
    for (int i = 0; i < 100; ++i)
        fast->Simulate(0.01f);
    EXPECT_NEAR(slow->particleCount(), 33, 1);
    EXPECT_NEAR(fast->particleCount(), 33, 1);
}

TEST_F(ParticleFixture, StopEndsEmissionAndLetsParticlesFinish) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 40.0f;
    ps->startLifetime = {0.4f, 0.4f};
    ps->Play();
    RunFrames(50);
    const int live = ps->particleCount();
    ASSERT_GT(live, 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // A tenth of a second is a quarter of the 0.4 s lifetime, so the oldest particles are gone
    // while the younger ones are still alive. The 20 frames after that take the total to 0.5 s,
    // which outlasts them all.
    RunFrames(5);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), live);
    RunFrames(20);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    RunFrames(50);
    EXPECT_GT(ps->particleCount(), 10) << "plays again after a stop";
    // With both arguments true the live particles go at once: the count is 0 without another
    // frame.
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, PlayWhilePlayingKeepsGoing) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->bursts = {{0.0f, 3, 1, 0.1f}};
    ps->Play();
    RunFrames(10);
    // The first 3 particles live for 10 s, so a restart would show as 6 after the next frames.
    ps->Play();
    RunFrames(10);
    EXPECT_EQ(ps->particleCount(), 3) << "no restart, so no second burst";
}

TEST_F(ParticleFixture, PlayAndStopReachChildSystems) {
    ParticleSystem* root = Make("Root");
    ParticleSystem* child = Make("Child");
    child->gameObject().transform().SetParent(&root->gameObject().transform());
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    root->Stop();
    EXPECT_FALSE(child->isPlaying());
    // Passing false keeps the call to this system; the child stays stopped from the `Stop` above.
    root->Play(false);
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleFixture, MaxParticlesCapsTheCount) {
    ParticleSystem* ps = Make();
    // The burst alone asks for 100 and the rate for about 40 more over 0.4 s. No particle dies in
    // that time, so no room is freed below the cap.
    ps->maxParticles = 25;
    ps->bursts = {{0.0f, 100, 1, 0.1f}};
    ps->rateOverTime = 100.0f;
    ps->Play();
    RunFrames(20);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleFixture, StartDelayHoldsTheFirstParticles) {
    ParticleSystem* ps = Make();
    ps->startDelay = 0.3f;
    ps->bursts = {{0.0f, 5, 1, 0.1f}};
    ps->Play();
    // 14 frames reach 0.28 s and two more reach 0.32 s, either side of the 0.3 s delay. The burst
    // at time 0 counts from the end of the delay, so it is postponed and not skipped.
    RunFrames(14);
    EXPECT_EQ(ps->particleCount(), 0);
    RunFrames(2);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleFixture, SameSeedSameParticlesAndTheGameRandomIsUntouched) {
    World reference;
    // The first draw from a fresh world, kept to compare with the first draw from the fixture's
    // world at the end.
    const float expectedDraw = reference.random().Range(0.0f, 1.0f);
    World::Current(); // the fixture's world is current again once `reference` is gone

    auto run = [this](int seed) {
        ParticleSystem* ps = Make();
        ps->randomSeed = seed;
        ps->shape = ParticleShape::Sphere;
        ps->startSpeed = {1.0f, 4.0f};
        ps->startSizeRandom = {0.5f, 1.5f};
        ps->bursts = {{0.0f, 20, 1, 0.1f}};
        ps->rateOverTime = 15.0f;
        ps->Play();
        for (int i = 0; i < 30; ++i)
            ps->Simulate(k_Dt);
        // `auto` makes a copy of the particle list here, which has to happen before the object
        // that owns it is destroyed.
        auto out = ps->particles();
        Object::DestroyImmediate(&ps->gameObject());
        return out;
    };
    auto a = run(42), b = run(42), c = run(43);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // A different seed may also change the number of particles, so unequal sizes already count as
    // a difference and `c` is indexed only within its own size.
    bool differs = a.size() != c.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
        if (i < c.size() && !(a[i].position == c[i].position)) differs = true;
    }
    EXPECT_TRUE(differs);
    // If a particle system had drawn from the world's random numbers, this would be a later number
    // in the sequence and would not match.
    EXPECT_EQ(world.random().Range(0.0f, 1.0f), expectedDraw);
}

TEST_F(ParticleFixture, ConeEmitsUpwardsWithinItsAngle) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Cone;
    ps->coneAngle = 30.0f;
    ps->shapeRadius = 0.0f;
    ps->startSpeed = {2.0f, 2.0f};
    ps->bursts = {{0.0f, 200, 1, 0.1f}};
    ps->Play();
    // A tiny step is enough to emit the burst at time 0 and leaves the starting velocities as good
    // as unchanged.
    ps->Simulate(0.001f);
    ASSERT_EQ(ps->particleCount(), 200);
    for (const Particle& p : ps->particles()) {
        Vector3 d = p.velocity.Normalized();
        // The angle is measured from the upward axis to the side of the cone, so a unit direction
        // must have y of at least cos 30°, about 0.866.
        ASSERT_GE(d.y, std::cos(30.0f * 3.14159265f / 180.0f) - 1e-4f);
        ASSERT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
    }
}

TEST_F(ParticleFixture, GravityAndDragShapeTheFlight) {
    ParticleSystem* ps = Make();
    ps->startSpeed = {0.0f, 0.0f};
    ps->gravityModifier = 1.0f;
    ps->bursts = {{0.0f, 1, 1, 0.1f}};
    ps->Play();
    // Brings the particle to life first, so that the 50 steps that follow act on it in full: 0.5 s
    // of gravity gives a velocity of about -4.905 and a fall of about 1.2.
    ps->Simulate(0.0001f);
    for (int i = 0; i < 50; ++i)
        ps->Simulate(0.01f);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 0.01f);
    EXPECT_LT(ps->particles()[0].position.y, -1.0f);

    ParticleSystem* slowed = Make();
    slowed->startSpeed = {10.0f, 10.0f};
    slowed->drag = 2.0f;
    slowed->bursts = {{0.0f, 1, 1, 0.1f}};
    slowed->Play();
    slowed->Simulate(0.0001f);
    for (int i = 0; i < 100; ++i)
        slowed->Simulate(0.01f);
    // Drag slows the particle exponentially: after 1 s at drag 2 the speed is about 10 × e^-2 =
    // 1.35, and the 5% margin allows for stepping.
    EXPECT_LT(slowed->particles()[0].velocity.Magnitude(), 10.0f * std::exp(-2.0f) * 1.05f);
}

TEST_F(ParticleFixture, LocalParticlesFollowTheEmitterWorldOnesStayBehind) {
    ParticleSystem* local = Make("Local");
    // The trailing underscore keeps this from hiding the fixture's `world`.
    ParticleSystem* world_ = Make("World");
    world_->simulationSpace = ParticleSimulationSpace::World;
    for (ParticleSystem* ps : {local, world_}) {
        ps->startSpeed = {0.0f, 0.0f};
        ps->shape = ParticleShape::Point;
        ps->bursts = {{0.0f, 1, 1, 0.1f}};
        ps->Play();
    }
    // The particles must be born while both emitters are still at the origin; only then does the
    // move tell the two spaces apart.
    RunFrames(1);
    for (ParticleSystem* ps : {local, world_})
        ps->gameObject().transform().SetPosition({5, 0, 20});
    RunFrames(1);
    RenderQueue queue;
    local->Submit(queue);
    world_->Submit(queue);
    ASSERT_EQ(queue.particles().size(), 2u);
    // The queue keeps the order of submission, so index 0 is the local particle and index 1 the
    // world one.
    EXPECT_EQ(queue.particles()[0].position, Vector3(5, 0, 20));
    EXPECT_EQ(queue.particles()[1].position, Vector3(0, 0, 0));
    EXPECT_TRUE(local->bounds().Contains({5, 0, 20}));
    EXPECT_TRUE(world_->bounds().Contains({0, 0, 0}));
}

TEST_F(ParticleFixture, AMovingWorldEmitterLeavesAnEvenTrail) {
    ParticleSystem* ps = Make();
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->startSpeed = {0.0f, 0.0f};
    ps->shape = ParticleShape::Point;
    ps->rateOverTime = 100.0f;
    ps->Play();
    RunFrames(1);
    ps->gameObject().transform().SetPosition({0, 0, 1});
    RunFrames(1); // two particles born along the way from z 0 to z 1
    ASSERT_EQ(ps->particleCount(), 4);
    // 100 a second is 2 per 0.02 s frame. Indices 0 and 1 were born at z 0 in the first frame; 2
    // and 3 are spread over the emitter's path, at half-way and at its end. Emitting from the
    // final position alone would put both at z 1.
    EXPECT_NEAR(ps->particles()[2].position.z, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->particles()[3].position.z, 1.0f, 1e-4f);
}

TEST_F(ParticleFixture, SubmittedColourAndSizeFollowTheLife) {
    ParticleSystem* ps = Make();
    ps->startLifetime = {1.0f, 1.0f};
    ps->startSize = 2.0f;
    ps->startColor = Color(1, 1, 1, 1);
    ps->colorOverLifetime = {{0.0f, Color(1, 0.8f, 0, 1)}, {1.0f, Color(0.2f, 0.2f, 0.2f, 0)}};
    ps->sizeOverLifetime = {{0.0f, 0.5f}, {1.0f, 1.5f}};
    ps->additive = true;
    ps->bursts = {{0.0f, 1, 1, 0.1f}};
    ps->Play();
    ps->Simulate(0.0001f);
    for (int i = 0; i < 50; ++i)
        ps->Simulate(0.01f); // half-way through its life
    RenderQueue queue;
    ps->Submit(queue);
    ASSERT_EQ(queue.particleDraws().size(), 1u);
    EXPECT_TRUE(queue.particleDraws()[0].additive);
    EXPECT_EQ(queue.particleDraws()[0].material, nullptr);
    const BillboardParticle& b = queue.particles()[0];
    // Half-way between the keys, the size factor is (0.5 + 1.5) / 2 = 1, multiplied by the start
    // size of 2. The colour blends the same way: red (1 + 0.2) / 2 = 0.6, green (0.8 + 0.2) / 2 =
    // 0.5 and alpha 0.5.
    EXPECT_NEAR(b.size, 2.0f * 1.0f, 1e-3f);
    EXPECT_NEAR(b.color.r, 0.6f, 1e-3f);
    EXPECT_NEAR(b.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(b.color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleFixture, StartSizeScalesNewParticles) {
    ParticleSystem* ps = Make();
    ps->bursts = {{0.0f, 3, 2, 0.5f}};
    ps->startSize = 1.0f;
    ps->Play();
    RunFrames(1);
    ps->startSize = 2.5f; // as a growing runner does with its sparkles
    // 31 frames reach 0.62 s, past the second cycle at 0.5 s. The first three particles keep the
    // size they were born with, and the last three take the new one.
    RunFrames(30);
    ASSERT_EQ(ps->particleCount(), 6);
    EXPECT_EQ(ps->particles()[0].size, 1.0f);
    EXPECT_EQ(ps->particles()[5].size, 2.5f);
}

TEST_F(ParticleFixture, PausedWorldStandsStill) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 50.0f;
    ps->Play();
    RunFrames(10);
    const int n = ps->particleCount();
    // Without the pause, 10 more frames at rate 50 would add about 10 particles.
    world.SetTimeScale(0.0f);
    RunFrames(10);
    EXPECT_EQ(ps->particleCount(), n);
}

TEST_F(ParticleFixture, StopActionsApplyOnceTheLastParticleIsGone) {
    ParticleSystem* destroyed = Make("Destroyed");
    ParticleSystem* disabled = Make("Disabled");
    destroyed->stopAction = ParticleStopAction::Destroy;
    disabled->stopAction = ParticleStopAction::Disable;
    Ref<GameObject> destroyedObject(&destroyed->gameObject());
    for (ParticleSystem* ps : {destroyed, disabled}) {
        ps->looping = false;
        ps->duration = 0.2f;
        ps->startLifetime = {0.3f, 0.3f};
        ps->bursts = {{0.0f, 5, 1, 0.1f}};
        ps->Play();
    }
    // At 0.24 s the duration of 0.2 s is over but the particles live until 0.3 s, so the stop
    // action must still wait. By 0.44 s both have ended.
    RunFrames(12);
    EXPECT_TRUE(destroyedObject) << "still showing its particles";
    EXPECT_TRUE(disabled->gameObject().activeSelf());
    RunFrames(10);
    // Only the handle is used from here on, since `destroyed` points to an object that no longer
    // exists.
    EXPECT_FALSE(destroyedObject);
    EXPECT_FALSE(disabled->gameObject().activeSelf());
}

TEST_F(ParticleFixture, BadSettingsDoNotHangOrCrash) {
    ParticleSystem* ps = Make();
    ps->duration = 0.0f;
    ps->maxParticles = -5;
    ps->rateOverTime = std::numeric_limits<float>::infinity();
    // Lifetimes, counts and the cap are negative while the rate is infinite; all of it must come
    // to no particles and not to an endless loop.
    ps->startLifetime = {-1.0f, -2.0f};
    ps->bursts = {{0.0f, -3, -1, -1.0f}};
    ps->Play();
    RunFrames(5);
    EXPECT_EQ(ps->particleCount(), 0);

    // Absurd counts stop at the cap instead of stalling the frame.
    ParticleSystem* flood = Make();
    flood->maxParticles = 50;
    flood->rateOverTime = 1e12f;
    flood->bursts = {{0.0f, 2000000000, 2000000000, 0.0f}, {0.0f, 1000, 2000000000, 1e-9f}};
    // A single 0.02 s frame spans about 20,000 loops of this length, each with its own bursts, so
    // the work has to end when the 50 places are full.
    flood->duration = 1e-6f;
    flood->Play();
    RunFrames(3);
    EXPECT_EQ(flood->particleCount(), 50);
}
