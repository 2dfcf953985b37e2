/*
 * Runs the components behind the menu screen, from runner waves and player poses to clouds,
 * bobbing objects and exploding barrels, and checks what they leave in the scene. Each test builds
 * its own world, adds a component, sets its fields and only then steps frames, because work such
 * as the first wave and the start clouds happens in the first frame. Frame counts and step lengths
 * are chosen to land on or just around an interval. Tests whose outcome hangs on random draws seed
 * the world's generator first, so that they repeat exactly.
 */
#include "tests/game/Runner/Menu/MenuFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/Runner/AnimatorEdit.h"
#include "game/Runner/CloudManagement.h"
#include "game/Runner/CloudMovement.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/ExplosionMenuGenerator.h"
#include "game/Runner/MenuEnemyGenerator.h"
#include "game/Runner/PlayerMenuAnimations.h"
#include "game/Shared/BobAndSpin.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::Near;

namespace {

std::shared_ptr<engine::Template> Load(const char* path) {
    return engine::AssetRegistry::Current()->LoadTemplate(path);
}

// Searches the world itself rather than asking the generator, so it can serve as an independent
// check on the generator's own runnerCount.
size_t CountWithController(engine::World& world) {
    return world.FindObjectsOfType<RizevOderer::Runner::EnemyController>().size();
}

// With a maximum of 1 the size of each wave is known exactly; with 4 only the limits 1 to 4 are,
// plus the demand that some wave holds more than one runner.
TEST(MenuEnemyGenerator, WavesComeAtOnceThenEveryIntervalAndHoldOneToMaxRunners) {
    struct Case {
        int maxEnemies;
    };
    for (Case c : {Case{1}, Case{4}}) {
        menu_tests::MenuWorld w;
        // The check that waves vary in size depends on the draws, so the seed is fixed before the
        // generator makes its first wave.
        w.world.random().InitState(7);
        auto* gen = w.Make("Generator")->AddComponent<MenuEnemyGenerator>();
        gen->transform().SetPosition({0, 0, -20});
        gen->enemies = {Load("templates/menu/MenuRunner.json")};
        gen->maxEnemies = c.maxEnemies;
        gen->intervalo = 1.0f;
        gen->despawnDistance = 1e6f; // counts only grow here
        w.RunFrames(1);
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        size_t before = CountWithController(w.world);
        ASSERT_GE(before, 1u) << "the first wave is made at once";
        int seenMax = static_cast<int>(before);
        for (int wave = 0; wave < 20; ++wave) {
            // Ten frames of 0.1 s make up one interval of 1 s, so each pass should see exactly one
            // wave. A missed wave gives 0 added, and a double one gives 2 when the maximum is 1.
            w.RunFrames(10, 0.1f);
            size_t now = CountWithController(w.world);
            // Both counts are unsigned; converting them first makes a drop show up as a negative
            // number instead of a huge one.
            int added = static_cast<int>(now) - static_cast<int>(before);
            EXPECT_GE(added, 1) << "wave " << wave;
            EXPECT_LE(added, c.maxEnemies) << "wave " << wave;
            if (c.maxEnemies == 1) {
                EXPECT_EQ(added, 1);
            }
            seenMax = std::max(seenMax, added);
            before = now;
        }
        if (c.maxEnemies > 1) {
            EXPECT_GT(seenMax, 1) << "waves vary in size";
        }
        for (auto* e : w.world.FindObjectsOfType<RizevOderer::Runner::EnemyController>()) {
            EXPECT_LE(std::fabs(e->transform().position().x), 4.0f + 4.0f)
                << "starts within 4 of the centre and drifts";
        }
    }
}

// Compares each runner's material colour with the list its own controller carries. One frame is
// enough, as the first wave is made in it.
TEST(MenuEnemyGenerator, RunnersAreRecolouredFromTheirOwnList) {
    menu_tests::MenuWorld w;
    w.world.random().InitState(3);
    auto* gen = w.Make("Generator")->AddComponent<MenuEnemyGenerator>();
    gen->enemies = {Load("templates/menu/MenuRunner.json")};
    gen->maxEnemies = 8;
    w.RunFrames(1);
    auto runners = w.world.FindObjectsOfType<RizevOderer::Runner::EnemyController>();
    // With no runners the loop below would check nothing and the test would pass.
    ASSERT_FALSE(runners.empty());
    for (auto* e : runners) {
        ASSERT_TRUE(e->renderer && e->renderer->material());
        engine::Color c = e->renderer->material()->color;
        bool listed = false;
        for (const engine::Color& k : e->colors)
            listed = listed || (c == k);
        EXPECT_TRUE(listed);
    }
}

// Follows the highest number of tracked runners over the whole run, not just the number at the
// end, so a passing pile-up counts too.
TEST(MenuEnemyGenerator, RunnersOutOfViewAreRemovedSoAnHourLongMenuDoesNotGrow) {
    struct Case {
        bool camera;
        size_t most;
    };
    // Seen from the side a runner crosses the view in about a second; without a camera only the
    // distance rule removes runners (150 units at 7.5 units/s at least: 20 waves of at most 3).
    for (Case c : {Case{true, 12}, Case{false, 63}}) {
        // The limit of 63 without a camera comes from 150 / 7.5 = 20 s on the way, 20 waves of 3
        // making 60, and one more wave of 3 for the overlap between arrivals and removals.
        menu_tests::MenuWorld w;
        w.world.random().InitState(11);
        if (c.camera) {
            auto* cam = w.Make("Main Camera");
            cam->SetTag("MainCamera");
            // Stands 12 to the side of the runners' path and is turned a quarter round, so they
            // cross the view instead of running along it.
            cam->transform().SetPosition({12, 1.5f, 0});
            cam->transform().SetEulerAngles({0, -90, 0});
            cam->AddComponent<engine::Camera>();
        }
        auto* gen = w.Make("Generator")->AddComponent<MenuEnemyGenerator>();
        gen->transform().SetPosition({0, 0, -10});
        gen->enemies = {Load("templates/menu/MenuRunner.json")};
        gen->maxEnemies = 3;
        gen->intervalo = 1.0f;
        size_t most = 0;
        // Five minutes at four frames a second: far past the point where removals keep up.
        for (int i = 0; i < 1200; ++i) {
            // 1200 frames of 0.25 s are 300 s, or about 300 waves at one a second. With at least
            // one runner in each, a generator that removed nothing would end far above both
            // limits.
            w.world.RunFrame(0.25f);
            most = std::max(most, gen->runnerCount());
        }
        EXPECT_LE(most, c.most) << "camera " << c.camera;
        // Keeps the upper limit from being met by a generator that made hardly anything.
        EXPECT_GE(most, 3u) << "runners were made";
        // A runner dropped from tracking but left in the scene, or tracked after it has gone,
        // makes the two numbers differ.
        EXPECT_EQ(CountWithController(w.world), gen->runnerCount()) << "every runner still there is tracked";
        // Allows four objects per runner and ten for the rest, so at a peak of 12 the limit is 58.
        // Parts left behind by removed runners would soon pass it.
        EXPECT_LE(w.world.objectCount(), most * 4 + 10);
    }
}

// Each case spoils one setting and leaves the other usable, so the first error has to name the
// right one. The search is case-sensitive: "enemies" is not found inside "maxEnemies", so the two
// messages cannot be mistaken for each other.
TEST(MenuEnemyGenerator, BadDataIsReportedAndMakesNoRunners) {
    struct Case {
        int maxEnemies;
        bool withTemplate;
        const char* says;
    };
    for (Case c : {Case{0, true, "maxEnemies"}, Case{3, false, "enemies"}}) {
        menu_tests::MenuWorld w;
        auto* gen = w.Make("Generator")->AddComponent<MenuEnemyGenerator>();
        if (c.withTemplate) gen->enemies = {Load("templates/menu/MenuRunner.json")};
        gen->maxEnemies = c.maxEnemies;
        w.RunFrames(120);
        EXPECT_EQ(CountWithController(w.world), 0u);
        ASSERT_FALSE(engine::Log::Errors().empty());
        EXPECT_NE(engine::Log::Errors().front().find(c.says), std::string::npos) << engine::Log::Errors().front();
    }
}

// Predicts every pose by drawing from a second generator with the same seed. The two stay in step
// only while the component makes a single draw per tick with the same bounds; one extra draw
// anywhere would shift the poses that follow.
TEST(PlayerMenuAnimations, EveryTenSecondsOneOfTheSixPosesPickedAtRandom) {
    menu_tests::MenuWorld w;
    auto* go = w.Make("Player");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(
        engine::AssetRegistry::Current()->Load<engine::AnimatorController>("animators/runner.json"));
    go->AddComponent<PlayerMenuAnimations>()->m_Animator = animator;
    w.world.random().InitState(5);
    // Nothing else draws here, so replaying the seed tells which pose each tick picks.
    engine::RandomSource mirror(5);
    // Seven slots let the pose number serve as the index; slot 0, the pose before the first tick,
    // stays at zero.
    std::vector<int> counts(7, 0);
    // This frame is for start-up, and the ten seconds are counted from it.
    w.RunFrames(1, 0.1f);
    EXPECT_EQ(animator->poseIndex(), 0);
    for (int tick = 1; tick <= 40; ++tick) {
        // 99 frames of 0.1 s reach 9.9 s, just short of the change; the single frame further down
        // completes the ten seconds.
        w.RunFrames(99, 0.1f);
        if (tick == 1) {
            EXPECT_EQ(animator->poseIndex(), 0) << "the first pose comes after ten seconds";
        }
        w.RunFrames(1, 0.1f);
        // The upper bound is not drawn, so this gives 1 to 6. A 7 would index past the end of
        // counts.
        int pose = mirror.Range(1, 7);
        ASSERT_EQ(animator->poseIndex(), pose) << "tick " << tick;
        ++counts[static_cast<size_t>(pose)];
    }
    for (int pose = 1; pose <= 6; ++pose)
        EXPECT_GT(counts[static_cast<size_t>(pose)], 0) << pose;
}

// Placement and drift share the first frame, so height and depth are checked against the exact
// range while x gets some slack.
TEST(CloudManagement, MakesTheStartCloudsInsideItsRange) {
    menu_tests::MenuWorld w;
    w.world.random().InitState(2);
    auto* creator = w.Make("CloudCreator");
    creator->transform().SetPosition({0, 0, 80});
    auto* clouds = creator->AddComponent<CloudManagement>();
    clouds->cloudPrefabs = {Load("templates/menu/CloudSmall.json"), Load("templates/menu/CloudBig.json")};
    clouds->startClouds = 12;
    clouds->minX = -30;
    clouds->maxX = 30;
    clouds->minY = 18;
    clouds->maxY = 26;
    w.RunFrames(1);
    auto made = w.world.FindObjectsOfType<CloudMovement>();
    ASSERT_EQ(made.size(), 12u);
    for (auto* c : made) {
        engine::Vector3 p = c->transform().position();
        EXPECT_EQ(p.z, 80.0f);
        // Heights are whole numbers with the upper limit left out, so 18 to 25 can occur but not
        // 26.
        EXPECT_EQ(p.y, std::floor(p.y)) << "whole-number placement";
        EXPECT_GE(p.y, 18.0f);
        EXPECT_LT(p.y, 26.0f);
        // A cloud may already have moved in the frame that made it; 0.2 leaves room for two steps
        // of the largest size, 0.1.
        EXPECT_GE(p.x, -30.0f - 0.2f);
        EXPECT_LT(p.x, 30.0f + 0.2f);
        EXPECT_TRUE(Near(c->transform().rotation(), engine::Quaternion::Identity()));
    }
}

// The next test lets clouds go 50 past the range. With a range of 30 that is 80, so starts at 90
// and -90 lie beyond it and must head back, while a start at 0 may go either way.
TEST(CloudMovement, DriftsAtMostATenthPerStepAndTurnsBackBeyondTheRange) {
    struct Case {
        float startX;
        float direction; // of the first step; 0 when either way is allowed
    };
    for (Case c : {Case{90.0f, -1.0f}, Case{-90.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        menu_tests::MenuWorld w;
        w.world.random().InitState(9);
        auto* creator = w.Make("CloudCreator");
        auto* manager = creator->AddComponent<CloudManagement>();
        manager->minX = -30;
        manager->maxX = 30;
        auto* cloud = w.Make("Cloud");
        cloud->transform().SetPosition({c.startX, 20, 0});
        auto* move = cloud->AddComponent<CloudMovement>();
        // One frame of 0.02 s: the cloud's first frame and its first physics step.
        w.RunFrames(1, 0.02f);
        // The test never sets this reference, so the cloud must have found the manager itself
        // during its first frame.
        EXPECT_EQ(move->cloudManagement.Get(), manager);
        float step = cloud->transform().position().x - c.startX;
        // Near 90 neighbouring floats are about 0.000008 apart, so a full step of 0.1 recovered by
        // subtraction can come out slightly larger.
        EXPECT_LE(std::fabs(step), 0.1f + 1e-5f);
        if (c.direction != 0.0f) {
            // Multiplying by the expected sign lets one comparison serve both sides: a step of
            // -0.05 from 90 becomes 0.05. The step itself may be zero, but the stored movement
            // must already point back.
            EXPECT_GE(step * c.direction, 0.0f) << "from " << c.startX;
            EXPECT_GT(move->vectorMovement.x * c.direction, 0.0f) << "heads back from " << c.startX;
        }
        EXPECT_FLOAT_EQ(cloud->transform().position().y, 20.0f);
    }
}

// Runs 2000 s of drift and keeps the furthest point reached on each side. The limit is the range
// of 10, the 50 allowed beyond it, and 0.5 for overshoot: a frame of 0.1 s spans five physics
// steps of 0.02 s, each moving at most 0.1.
TEST(CloudMovement, ACloudNeverLeavesItsBoundsForLong) {
    menu_tests::MenuWorld w;
    w.world.random().InitState(4);
    auto* manager = w.Make("CloudCreator")->AddComponent<CloudManagement>();
    manager->minX = -10;
    manager->maxX = 10;
    auto* cloud = w.Make("Cloud");
    auto* move = cloud->AddComponent<CloudMovement>();
    (void)move;
    float lo = 0, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        w.world.RunFrame(0.1f);
        float x = cloud->transform().position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_GT(lo, -10.0f - 50.0f - 0.5f);
    EXPECT_LT(hi, 10.0f + 50.0f + 0.5f);
}

TEST(BobAndSpin, DefaultsBobWithinTwoTenthsAndTurnHalfARoundPerSecond) {
    menu_tests::MenuWorld w;
    auto* go = w.Make("Coin");
    go->transform().SetPosition({1, 2, 0});
    auto* bob = go->AddComponent<RizevOderer::Core::BobAndSpin>();
    EXPECT_TRUE(bob->UsePositionBasedOffset && bob->Bob && bob->Spin);
    EXPECT_EQ(bob->PositionBasedScale, 2.0f);
    EXPECT_EQ(bob->BobSpeed, 5.0f);
    EXPECT_EQ(bob->BobHeight, 0.2f);
    EXPECT_EQ(bob->SpinSpeed, 180.0f);
    // Starting the low mark high and the high mark low makes the first sample replace both.
    float lo = 10, hi = -10;
    for (int i = 0; i < 300; ++i) {
        w.world.RunFrame(0.01f);
        float y = go->transform().position().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        double t = w.world.time();
        // The object starts at z 0, so the position-based offset adds nothing and the height
        // depends on time alone.
        EXPECT_NEAR(y, 2.0 + std::sin(t * 5.0) * 0.2, 1e-4);
        EXPECT_FLOAT_EQ(go->transform().position().x, 1.0f);
        EXPECT_FLOAT_EQ(go->transform().position().z, 0.0f);
    }
    // One bob takes 2 * pi / 5, about 1.26 s, so 3 s hold more than two. Samples 0.01 s apart miss
    // a peak by far less than the tolerance.
    EXPECT_NEAR(hi, 2.2f, 1e-3f);
    EXPECT_NEAR(lo, 1.8f, 1e-3f);
    // 3 s: one and a half turns about y.
    EXPECT_TRUE(Near(go->transform().rotation(), engine::Quaternion::AngleAxis(180.0f, engine::Vector3::Up()), 1e-3f));
}

// The start is tilted 30 degrees so that turning about the object's own up axis and about the
// world's give different results.
TEST(BobAndSpin, SpinOnlyKeepsThePlaceAndTurnsAboutTheStartUpAxis) {
    menu_tests::MenuWorld w;
    auto* go = w.Make("Tilted");
    go->transform().SetPosition({0, 1, 3});
    engine::Quaternion start = engine::Quaternion::Euler(30, 0, 0);
    go->transform().SetRotation(start);
    auto* bob = go->AddComponent<RizevOderer::Core::BobAndSpin>();
    bob->Bob = false;
    bob->UsePositionBasedOffset = false;
    w.RunFrames(50, 0.01f); // 0.5 s: a quarter turn
    EXPECT_TRUE(Near(go->transform().position(), {0, 1, 3}));
    // The order of the product matters: with the start on the left, the quarter turn happens in
    // the object's own frame. Swapped, it would turn about the world's up and swing the tilted
    // axis round.
    EXPECT_TRUE(
        Near(go->transform().rotation(), start * engine::Quaternion::AngleAxis(90.0f, engine::Vector3::Up()), 1e-3f));
    // The start up axis stays where it was.
    EXPECT_TRUE(Near(go->transform().up(), start * engine::Vector3::Up(), 1e-3f));
}

// Works out three posts by hand. At 0.2 s the one at z 0.3 has phase 0.3 * 2 + 0.2 = 0.8 and
// height sin(0.8 * 5) * 0.2, about -0.15. Without the offset all three share phase 0.2 and height
// sin(1) * 0.2, about 0.17.
TEST(BobAndSpin, ThePhaseFollowsStartZUnlessTurnedOff) {
    for (bool offset : {true, false}) {
        menu_tests::MenuWorld w;
        std::vector<engine::GameObject*> row;
        for (int i = 0; i < 3; ++i) {
            auto* go = w.Make("Post");
            go->transform().SetPosition({0, 0, static_cast<float>(i) * 0.3f});
            go->AddComponent<RizevOderer::Core::BobAndSpin>()->UsePositionBasedOffset = offset;
            row.push_back(go);
        }
        w.RunFrames(20, 0.01f);
        double t = w.world.time();
        for (int i = 0; i < 3; ++i) {
            double phase = offset ? i * 0.3 * 2.0 + t : t;
            EXPECT_NEAR(row[static_cast<size_t>(i)]->transform().position().y, std::sin(phase * 5.0) * 0.2, 1e-4)
                << "offset " << offset << " object " << i;
        }
    }
}

// Having the component attached must change neither the object's position nor the error log.
TEST(AnimatorEdit, IsAComponentThatDoesNothing) {
    menu_tests::MenuWorld w;
    auto* go = w.Make("Figure");
    go->transform().SetPosition({1, 2, 3});
    go->AddComponent<AnimatorEdit>();
    w.RunFrames(10);
    EXPECT_TRUE(Near(go->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(engine::Log::Errors().empty());
}

} // namespace

namespace {

// Brackets the first blast between two frame counts: at 60 frames a second the interval of 0.5 s
// is 30 frames, so 29 must show nothing and 31 exactly one explosion.
TEST(ExplosionMenuGenerator, OneIntervalAfterStartABarrelBlowsUpSomewhereInTheArea) {
    menu_tests::MenuWorld w;
    w.world.random().InitState(8);
    auto* gen = w.Make("Fireworks")->AddComponent<ExplosionMenuGenerator>();
    gen->minX = -3;
    gen->maxX = 2;
    gen->minZ = 10;
    gen->maxZ = 20;
    gen->explosionInterval = 0.5f;
    gen->Explosive = Load("templates/menu/MenuBarrel.json");
    // Counts scene roots whose name matches in full; each comparison adds 0 or 1.
    auto count = [&](const char* name) {
        size_t n = 0;
        for (auto* root : w.world.activeScene()->GetRootGameObjects())
            n += root->name() == name;
        return n;
    };
    w.RunFrames(29);
    EXPECT_EQ(count("Explosion"), 0u) << "nothing before the first interval";
    w.RunFrames(2);
    ASSERT_EQ(count("Explosion"), 1u);
    EXPECT_EQ(count("MenuBarrel"), 0u) << "the barrel removed itself as it burst";
    for (auto* root : w.world.activeScene()->GetRootGameObjects()) {
        if (root->name() != "Explosion") continue;
        engine::Vector3 p = root->transform().position();
        EXPECT_GE(p.x, -3.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_GE(p.z, 10.0f);
        EXPECT_LE(p.z, 20.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
    // Ten more seconds at 60 frames a second bring about 20 blasts, so a limit of 6 fails if
    // finished effects stay in the scene.
    w.RunFrames(600);
    EXPECT_LE(count("Explosion"), 6u) << "effects end and go";
    EXPECT_EQ(count("MenuBarrel"), 0u);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

// Uses a cloud template, which loads properly but has no Barrel. Its CloudMovement component then
// serves as the marker: finding none at the end shows that the rejected object was not left in the
// scene.
TEST(ExplosionMenuGenerator, AnExplosiveWithoutABarrelIsReportedAndRemoved) {
    menu_tests::MenuWorld w;
    auto* gen = w.Make("Fireworks")->AddComponent<ExplosionMenuGenerator>();
    gen->explosionInterval = 0.1f;
    gen->Explosive = Load("templates/menu/CloudSmall.json");
    w.RunFrames(10);
    ASSERT_FALSE(engine::Log::Errors().empty());
    EXPECT_NE(engine::Log::Errors().front().find("has no Barrel"), std::string::npos);
    EXPECT_TRUE(w.world.FindObjectsOfType<CloudMovement>().empty());
}

} // namespace
