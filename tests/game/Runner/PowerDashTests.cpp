/*
 * Follows the end-of-race dash from the swinging gauge to the runner. A press arms the PowerBar,
 * LaunchRocket passes on the fill shown at that moment as 0 to 1, and ScaleSpeedEndGame turns it
 * into a target size and a repeated speed gain. The bar tests need only a runner and a gauge; the
 * dash tests build a whole race, since the dash also sets the race's end mode and turns the
 * camera. PlayerTriggerAction is checked apart from these, with a body walked through a trigger
 * box.
 */
#include "game/Runner/Lanzador/PowerBar.h"
#include "game/Runner/PlayerTriggerAction.h"
#include "tests/game/Runner/RaceFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::Vector3;
using RizevOderer::Runner::CameraManager;
using RizevOderer::Runner::PlayerController;
using testing_support::Near;

namespace {

/// A runner and a power bar with its gauge and prompt; every frame is one swing step.
struct BarWorld : testing_support::TestWorld {
    static constexpr float k_Dt = 0.025f;
    PlayerController* player = nullptr;
    PowerBar* bar = nullptr;
    engine::Image* mask = nullptr;
    GameObject* prompt = nullptr;

    explicit BarWorld(float step = 1.0f) {
        GameObject* runner = Make("Player");
        runner->SetTag("Player");
        player = runner->AddComponent<PlayerController>();
        GameObject* go = Make("PowerBar");
        bar = go->AddComponent<PowerBar>();
        // The amount the value moves in a frame. A step of 1 passes through every whole number
        // from 1 to 100, so RunUntilValue can stop at any of them.
        bar->barChangeSpeed = step;
        GameObject* fill = Make("Fill");
        fill->transform().SetParent(&go->transform(), false);
        mask = fill->AddComponent<engine::Image>();
        prompt = Make("Prompt");
        bar->PowerBarMask = mask;
        bar->pushUI = prompt;
    }
    /// The value after each of the next n frames.
    std::vector<float> Values(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            world.RunFrame(k_Dt);
            out.push_back(bar->currentPowerBarValue);
            // The value may overshoot 100, but the gauge is capped at full.
            EXPECT_FLOAT_EQ(mask->fillAmount(), std::min(bar->currentPowerBarValue / 100.0f, 1.0f));
        }
        return out;
    }
    // Steps until the value is exactly v, so v must lie on the swing: with a step of 30 it never
    // equals 100. The limit of 1000 frames turns a wrong v into a failed assertion instead of an
    // endless loop. If the bar already shows v, no frame runs.
    void RunUntilValue(float v) {
        for (int i = 0; i < 1000 && bar->currentPowerBarValue != v; ++i)
            world.RunFrame(k_Dt);
        ASSERT_FLOAT_EQ(bar->currentPowerBarValue, v);
    }
    void Press() {
        engine::PointerEventData data;
        bar->OnPointerDown(data);
    }
    static float SizeFor(float fill) { return std::max(fill, 0.5f) * 6.0f + 1.0f; }
};

TEST(PowerBarSwing, TurnsWithinOneStepAndNeverShowsZero) {
    BarWorld w;
    std::vector<float> expected;
    for (int v = 1; v <= 100; ++v)
        expected.push_back(static_cast<float>(v));
    for (int v = 99; v >= 1; --v)
        expected.push_back(static_cast<float>(v));
    // The 1 comes twice in a row: the step down to 0 is turned back up within the same frame, so 0
    // is never seen.
    for (int v = 1; v <= 5; ++v)
        expected.push_back(static_cast<float>(v));
    EXPECT_EQ(w.Values(static_cast<int>(expected.size())), expected);
}

TEST(PowerBarSwing, AStepThatDoesNotDivideTheMaximumOvershootsAndShowsFull) {
    BarWorld w(30.0f);
    // The swing turns at the first value that reaches 100 or more, which is 90 + 30 = 120. At the
    // bottom, 30 - 30 would be 0, so it turns at once and shows 30 again.
    std::vector<float> expected = {30, 60, 90, 120, 90, 60, 30, 30, 60, 90, 120, 90};
    std::vector<float> values;
    for (float e : expected) {
        values.push_back(w.Values(1)[0]);
        if (e == 120) {
            EXPECT_FLOAT_EQ(w.mask->fillAmount(), 1.0f);
        }
    }
    EXPECT_EQ(values, expected);
    // Launching while it shows full passes 1: the biggest dash.
    w.RunUntilValue(120);
    w.Press();
    w.bar->LaunchRocket();
    // A fill of 1 gives 1 × 6 + 1 = 7; passing the raw 1.2 would give 8.2.
    EXPECT_TRUE(Near(w.player->TargetScale(), Vector3(7, 7, 7)));
}

TEST(PowerBarLaunch, ALaunchBeforeAnyPressDoesNothing) {
    BarWorld w;
    // Half full, a launch that went through would raise the target size to 0.5 × 6 + 1 = 4, so a
    // target still at one proves that nothing happened.
    w.RunUntilValue(50);
    w.bar->LaunchRocket();
    EXPECT_FALSE(w.bar->clicked);
    EXPECT_TRUE(Near(w.player->TargetScale(), Vector3::One()));
    EXPECT_TRUE(w.prompt->activeSelf());
}

TEST(PowerBarLaunch, TheFillShownAtTheLaunchSetsTheDash) {
    struct Case {
        float value;
        float size;
    };
    // 37 of 100 passes 0.37, which the runner raises to its floor of 0.5.
    const Case cases[] = {{37, 4.0f}, {73, 5.38f}, {100, 7.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        BarWorld w;
        w.RunUntilValue(10);
        // Pressed at 10 and launched later on purpose: if the fill were taken at the press, 0.1
        // would be raised to 0.5 and every case would end at size 4.
        w.Press();
        w.RunUntilValue(c.value);
        w.bar->LaunchRocket();
        EXPECT_TRUE(Near(w.player->TargetScale(), Vector3(c.size, c.size, c.size), 1e-3f));
        EXPECT_FALSE(w.prompt->activeSelf());
        // The swing goes on after the launch.
        w.Values(3);
        EXPECT_NE(w.bar->currentPowerBarValue, c.value);
    }
}

TEST(PowerBarLaunch, TwoLaunchesAfterOnePressEachUseTheirOwnFill) {
    BarWorld w;
    w.Press();
    w.RunUntilValue(60);
    w.bar->LaunchRocket();
    EXPECT_TRUE(Near(w.player->TargetScale(), Vector3(4.6f, 4.6f, 4.6f), 1e-3f));
    w.RunUntilValue(80);
    w.bar->LaunchRocket();
    // 0.8 × 6 + 1 = 5.8. The second launch sets the size afresh and does not add to the 4.6 of the
    // first, and it needs no new press.
    EXPECT_TRUE(Near(w.player->TargetScale(), Vector3(5.8f, 5.8f, 5.8f), 1e-3f));
}

TEST(PowerBarSwing, AHiddenBarStopsSwingingAndKeepsItsFillWhenShownAgain) {
    BarWorld w;
    w.RunUntilValue(40);
    w.bar->gameObject().SetActive(false);
    // These frames pass while the bar is hidden. The ten after it is shown again must not move the
    // value either, so showing it does not restart the swing.
    w.Values(10);
    w.bar->gameObject().SetActive(true);
    w.Values(10);
    EXPECT_FLOAT_EQ(w.bar->currentPowerBarValue, 40.0f);
    EXPECT_FLOAT_EQ(w.mask->fillAmount(), 0.4f);
}

TEST(PowerBarLaunch, WithoutARunnerOrGaugeALaunchIsHarmless) {
    testing_support::TestWorld w;
    auto* bar = w.Make("PowerBar")->AddComponent<PowerBar>();
    // The swing itself has to cope with the missing gauge too, before anything is pressed.
    w.RunFrames(5);
    engine::PointerEventData data;
    bar->OnPointerDown(data);
    bar->LaunchRocket();
    EXPECT_TRUE(engine::Log::Errors().empty());
}

struct DashRace : race_tests::RaceTest {
    race_tests::RaceScene race;
    void SetUp() override {
        // The base set-up has to be called explicitly, because this override replaces it.
        race_tests::RaceTest::SetUp();
        race.BuildRace();
        // One second of running, so that the dash begins from a settled pace.
        race.W().RunFrames(50, 0.02f);
    }
};

TEST(PowerDash, PowerIsFlooredAndSetsTheSizeAndTheAcceleration) {
    app::RegisterAllTypes();
    struct Case {
        float fill, power, size;
    };
    const Case cases[] = {{0.2f, 0.5f, 4.0f}, {0.5f, 0.5f, 4.0f}, {0.73f, 0.73f, 5.38f}, {1.0f, 1.0f, 7.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // A new race for each case, because end mode stays set once a dash has begun.
        race_tests::RaceScene r;
        r.BuildRace();
        r.W().RunFrames(50, 0.02f);
        PlayerController* p = r.player;
        float before = p->TargetSpeed();
        ASSERT_FALSE(r.gm->endMode);
        p->ScaleSpeedEndGame(c.fill);
        EXPECT_TRUE(r.gm->endMode);
        EXPECT_TRUE(Near(p->TargetScale(), Vector3(c.size, c.size, c.size), 1e-3f));
        EXPECT_FLOAT_EQ(p->TargetSpeed(), before + c.power) << "the first addition comes at once";
        EXPECT_EQ(CameraManager::Instance()->m_CameraAnglePreset, CameraManager::CameraAnglePreset::Side);
        // A little under one second: the addition at once and nine or ten more, 0.1 s apart.
        r.W().RunFrames(48, 0.02f);
        // Counts how many times the power has been added to the target. 48 frames make 0.96 s, so
        // the result must be a whole number, 10 or 11.
        float additions = (p->TargetSpeed() - before) / c.power;
        EXPECT_NEAR(additions, std::round(additions), 1e-3f);
        EXPECT_GE(additions, 10.0f - 1e-3f);
        EXPECT_LE(additions, 11.0f + 1e-3f);
        // It grows at the usual rate of 2 per second towards its target.
        float grown = p->transform().localScale().x;
        // Each frame of 0.02 s closes 4% of the remaining gap. After 48 frames about 14% is left
        // (0.96 to the power 48), so growth is past 80% but not complete.
        EXPECT_GT(grown, 1.0f + (c.size - 1.0f) * 0.8f);
        EXPECT_LT(grown, c.size);
        r.W().RunFrames(100, 0.02f);
        EXPECT_NEAR(p->transform().localScale().x, c.size, c.size * 0.01f);
        // Nearly 3 s into the dash the target has had about thirty additions. The real speed
        // trails behind it, so only 20 are asked for.
        EXPECT_GT(p->Speed(), before + 20.0f * c.power) << "still accelerating, no cap";
    }
}

TEST_F(DashRace, SparklesPlayThroughTheDash) {
    std::vector<engine::ParticleSystem*> stars;
    for (const char* name : {"Stars1", "Stars2"}) {
        GameObject* go = race.W().Make(name);
        go->transform().SetParent(&race.player->transform(), false);
        stars.push_back(go->AddComponent<engine::ParticleSystem>());
    }
    race.player->stars1 = stars[0];
    race.player->stars2 = stars[1];
    race.W().RunFrames(5, 0.02f);
    race.player->ScaleSpeedEndGame(0.8f);
    // Outside the dash the normal pace would stop them every frame.
    race.W().RunFrames(100, 0.02f);
    for (engine::ParticleSystem* p : stars) {
        EXPECT_TRUE(p->isPlaying());
        // The size follows the runner's current scale, not the target it is still growing towards.
        EXPECT_NEAR(p->startSize, race.player->transform().localScale().x, 1e-4f) << "they grow with the runner";
    }
}

TEST_F(DashRace, TheDashEndsWhenTheRunnerIsStopped) {
    race.player->ScaleSpeedEndGame(1.0f);
    race.W().RunFrames(25, 0.02f);
    race.player->Stop();
    // Four seconds is far more than braking needs; an addition still going on after the stop would
    // show in the target speed.
    race.W().RunFrames(200, 0.02f);
    EXPECT_FLOAT_EQ(race.player->TargetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(race.player->Speed(), 0.0f);
    EXPECT_TRUE(race.gm->endMode) << "end mode is never cleared";
}

// once limits the action to its first entry; calls is the total expected over two passes through
// the box.
struct TriggerCase {
    const char* tag;
    bool once;
    int calls;
};

TEST(PlayerTrigger, CallsItsBindingWhenThePlayerEnters) {
    const TriggerCase cases[] = {{"Player", true, 1}, {"Player", false, 2}, {"Enemy", false, 0}};
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.tag);
        testing_support::TestWorld w;
        GameObject* marker = w.Make("Marker");
        marker->transform().SetPosition(Vector3(0, 0, 5));
        auto* box = marker->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // Centred on z = 5 with a depth of 1, the box spans 4.5 to 5.5.
        box->size = Vector3(10, 2, 1);
        auto* action = marker->AddComponent<PlayerTriggerAction>();
        action->once = c.once;
        int calls = 0;
        action->onPlayerEnter.AddListener([&calls] { ++calls; });
        GameObject* runner = w.Make("Runner");
        runner->SetTag(c.tag);
        race_tests::RaceScene::AddBody(*runner);
        // Each lap restarts at z = 0, outside the box, and walks 60 × 0.2 = 12 units, right
        // through it. Steps of 0.2 cannot skip a box 1 deep. Two laps are two entries, so a
        // repeating action counts 2 and a single one 1.
        for (int lap = 0; lap < 2; ++lap) {
            runner->transform().SetPosition(Vector3(0, 0, 0));
            for (int i = 0; i < 60; ++i) {
                runner->transform().SetPosition(runner->transform().position() + Vector3(0, 0, 0.2f));
                w.world.RunFrame(1.0f / 60.0f);
            }
        }
        EXPECT_EQ(calls, c.calls);
    }
}

} // namespace
