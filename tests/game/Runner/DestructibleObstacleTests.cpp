#include "tests/game/Runner/RaceFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Obstacle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace RizevOderer::Runner;
using race_tests::RaceScene;
using race_tests::RaceTest;

namespace {

/// A trap on the runner's line at `z`, built as the levels' Trap template is: a solid kinematic box
/// tagged "Trap" with a destructible and an obstacle on it.
Destructible* TrapAt(RaceScene& race, float z) {
    engine::GameObject* go = race.tw.Make("Trap");
    go->SetTag("Trap");
    go->transform().SetPosition(engine::Vector3(0, 0, z));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = engine::Vector3(1.6f, 1.2f, 1);
    box->center = engine::Vector3(0, 0.6f, 0);
    auto* d = go->AddComponent<Destructible>();
    go->AddComponent<Obstacle>();
    return d;
}

enum class Before { Nothing, Shot, Shield, Dash };

struct TrapCase {
    const char* name;
    Before before;
    float dt;
    RaceOutcome outcome;
};
void PrintTo(const TrapCase& c, std::ostream* os) { *os << c.name; }

class TouchingATrap : public RaceTest, public ::testing::WithParamInterface<TrapCase> {};

// Touched as it stands, the trap loses the race; a ball breaks it first, and the shield or the dash rams
// through it (the runner's own contact breaks it) and the race goes on.
TEST_P(TouchingATrap, LosesUnlessShotFirstOrRammed) {
    const TrapCase& c = GetParam();
    RaceScene race;
    race.BuildRace(true);
    // The race scene's runner touches through its trigger capsule.
    race.player->gameObject().GetComponent<engine::CapsuleCollider>()->isTrigger = true;
    Destructible* trap = TrapAt(race, 12.0f);
    engine::Ref<Destructible> kept(trap);
    // Up to speed and a few units short of it.
    race.tw.RunFrames(static_cast<int>(0.5f / c.dt), c.dt);
    ASSERT_LT(race.player->transform().position().z, 10.0f);
    ASSERT_EQ(race.gm->Outcome(), RaceOutcome::Running);
    switch (c.before) {
    case Before::Nothing:
        break;
    case Before::Shot:
        trap->Explode(trap->transform().position(), 0.0f, 0.0f, 1, 1);
        break;
    case Before::Shield:
        race.player->shieldActivated = true;
        break;
    case Before::Dash:
        race.gm->endMode = true;
        break;
    }
    race.tw.RunFrames(static_cast<int>(2.0f / c.dt), c.dt);
    EXPECT_GT(race.player->transform().position().z, 13.0f) << "the runner went past it";
    EXPECT_EQ(race.gm->Outcome(), c.outcome);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->breaks, 1) << "broken once, by the shot or by the runner";
    EXPECT_LE(kept->life, 0);
}

INSTANTIATE_TEST_SUITE_P(Traps, TouchingATrap,
                         ::testing::Values(TrapCase{"Touched30", Before::Nothing, 1.0f / 30.0f, RaceOutcome::Lost},
                                           TrapCase{"Touched60", Before::Nothing, 1.0f / 60.0f, RaceOutcome::Lost},
                                           TrapCase{"Touched120", Before::Nothing, 1.0f / 120.0f, RaceOutcome::Lost},
                                           TrapCase{"ShotFirst30", Before::Shot, 1.0f / 30.0f, RaceOutcome::Running},
                                           TrapCase{"ShotFirst60", Before::Shot, 1.0f / 60.0f, RaceOutcome::Running},
                                           TrapCase{"ShotFirst120", Before::Shot, 1.0f / 120.0f, RaceOutcome::Running},
                                           TrapCase{"Shielded30", Before::Shield, 1.0f / 30.0f, RaceOutcome::Running},
                                           TrapCase{"Shielded60", Before::Shield, 1.0f / 60.0f, RaceOutcome::Running},
                                           TrapCase{"Shielded120", Before::Shield, 1.0f / 120.0f, RaceOutcome::Running},
                                           TrapCase{"Dash30", Before::Dash, 1.0f / 30.0f, RaceOutcome::Running},
                                           TrapCase{"Dash60", Before::Dash, 1.0f / 60.0f, RaceOutcome::Running},
                                           TrapCase{"Dash120", Before::Dash, 1.0f / 120.0f, RaceOutcome::Running}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
