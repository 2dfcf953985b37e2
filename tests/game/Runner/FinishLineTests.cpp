#include "tests/game/Runner/RaceFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Runner/FinishLine.h"
#include "game/Runner/Obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

using namespace RizevOderer::Runner;
using race_tests::RaceScene;
using race_tests::RaceTest;

namespace {

/// A trigger box across the track at `z`, with the given behaviour on it.
template <class T> void Gate(RaceScene& race, const char* name, float z) {
    engine::GameObject* go = race.tw.Make(name);
    go->transform().SetPosition(engine::Vector3(0, 0, z));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = engine::Vector3(12, 4, 1);
    box->center = engine::Vector3(0, 2, 0);
    go->AddComponent<T>();
}

TEST_F(RaceTest, CrossingTheFinishLine) {
    RaceScene race;
    race.BuildRace(true);
    Gate<FinishLine>(race, "Finish", 25.0f);
    race.tw.RunFrames(120, 1.0f / 60.0f);
    // The opponents ahead crossed first and have their crossing times.
    int finished =
        static_cast<int>(std::count_if(race.gm->listEnemiesInformation.begin(), race.gm->listEnemiesInformation.end(),
                                       [](const EnemyInformation& r) { return r.finished(); }));
    EXPECT_GT(finished, 0);
    EXPECT_FALSE(race.gm->raceFinished);
    // The player reaches z 25 about three seconds in and wins the race, whatever its place.
    race.tw.RunFrames(180, 1.0f / 60.0f);
    EXPECT_TRUE(race.gm->raceFinished);
    EXPECT_EQ(race.gm->Outcome(), RizevOderer::Runner::RaceOutcome::Won);
    EXPECT_GT(race.gm->playerFinishTime, 2.0f);
    EXPECT_TRUE(race.gm->ResultsShown());
}

TEST_F(RaceTest, RunningIntoAnObstacleLosesTheRace) {
    RaceScene race;
    race.BuildRace(true);
    Gate<Obstacle>(race, "Trap", 6.0f);
    race.tw.RunFrames(120, 1.0f / 60.0f);
    EXPECT_TRUE(race.gm->raceFinished);
    EXPECT_EQ(race.gm->Outcome(), RizevOderer::Runner::RaceOutcome::Lost);
    EXPECT_EQ(race.gm->playerFinishTime, -1.0f);
    EXPECT_FALSE(race.gm->ResultsShown());
    race.tw.RunFrames(200, 1.0f / 60.0f);
    EXPECT_TRUE(race.gm->ResultsShown());
}

/// What happens to the runner just ahead between the last standings pass and the player's crossing.
enum class Ahead { PassedAtTheLine, KnockedOut, StaysAhead };

struct LastTenthCase {
    const char* name;
    Ahead ahead;
    float dt;
    int place;
};
void PrintTo(const LastTenthCase& c, std::ostream* os) { *os << c.name; }

class WinInTheLastTenth : public RaceTest, public ::testing::WithParamInterface<LastTenthCase> {};

// The place a win counts is the standing at the crossing, even when the last pass, up to a tenth of a
// second old, still had the player behind the runner ahead.
TEST_P(WinInTheLastTenth, CountsTheStandingAtTheCrossing) {
    const LastTenthCase& c = GetParam();
    RaceScene race;
    race.BuildRace(true, 491.0f);
    // A runner grown for the dash: its body reaches the line while its centre is still 1.5 short of it.
    race.player->gameObject().GetComponent<engine::CapsuleCollider>()->radius = 1.5f;
    race.player->motion.m_AutoMoveForward = false;
    Gate<FinishLine>(race, "Finish", 495.0f);
    race.tw.RunFrames(3, c.dt);
    race.HoldField(100.0f);
    // Ahead of the player's centre after its last step, or only of where it stood at the last pass.
    EnemyController* ahead = race.gm->listEnemies[0].Get();
    const std::string aheadName = race.Record(ahead->id).nickname;
    ahead->transform().SetPosition({2, 0, c.ahead == Ahead::PassedAtTheLine ? 492.0f : 494.0f});
    // Step until a standings pass has just seen the player (the bar follows its z only at a pass).
    race.player->motion.m_ZPos = 491.5f;
    const float barAtPass = 491.5f / 500.0f;
    for (int n = 0; n < 60 && race.bar->fillAmount() != barAtPass; ++n)
        race.tw.RunFrames(1, c.dt);
    ASSERT_EQ(race.bar->fillAmount(), barAtPass);
    ASSERT_EQ(race.gm->playerPosition, 2);
    ASSERT_FALSE(race.gm->raceFinished);

    if (c.ahead == Ahead::KnockedOut) {
        ahead->hasDied();
        race.gm->RemoveEnemy(ahead);
        engine::Object::Destroy(&ahead->gameObject());
    }
    // One stride: the player's body enters the line, its centre at 493.2.
    race.player->motion.m_ZPos = 493.2f;
    const float passAt = engine::Time::time() + 0.1f; // the standings pass runs every 0.1 s
    for (int n = 0; n < 12 && !race.gm->raceFinished; ++n)
        race.tw.RunFrames(1, c.dt);
    ASSERT_TRUE(race.gm->raceFinished);
    ASSERT_LT(engine::Time::time(), passAt) << "the next standings pass came before the crossing";

    EXPECT_EQ(race.gm->Outcome(), RizevOderer::Runner::RaceOutcome::Won);
    EXPECT_EQ(race.gm->playerPosition, c.place);
    EXPECT_EQ(race.posText->text(), std::to_string(c.place));
    EXPECT_EQ(RacePrefs::Level(), c.place == 1 ? 121 : 120);
    auto rows = race.gm->ShownResults();
    ASSERT_EQ(rows.size(), 30u);
    auto mine = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r.player; });
    ASSERT_NE(mine, rows.end());
    EXPECT_EQ(mine->row, c.place - 1);
    EXPECT_EQ(mine->posicion, std::to_string(c.place) + ".");
    if (c.ahead == Ahead::StaysAhead) {
        EXPECT_EQ(rows[0].name, aheadName);
    }
    if (c.ahead == Ahead::KnockedOut) {
        EXPECT_EQ(rows.back().name, aheadName);
        EXPECT_EQ(rows.back().time, "-.--");
    }
}

constexpr float k_Fps30 = 1.0f / 30.0f, k_Fps60 = 1.0f / 60.0f, k_Fps120 = 1.0f / 120.0f;
INSTANTIATE_TEST_SUITE_P(Cases, WinInTheLastTenth,
                         ::testing::Values(LastTenthCase{"Passed30", Ahead::PassedAtTheLine, k_Fps30, 1},
                                           LastTenthCase{"Passed60", Ahead::PassedAtTheLine, k_Fps60, 1},
                                           LastTenthCase{"Passed120", Ahead::PassedAtTheLine, k_Fps120, 1},
                                           LastTenthCase{"KnockedOut30", Ahead::KnockedOut, k_Fps30, 1},
                                           LastTenthCase{"KnockedOut60", Ahead::KnockedOut, k_Fps60, 1},
                                           LastTenthCase{"KnockedOut120", Ahead::KnockedOut, k_Fps120, 1},
                                           LastTenthCase{"StaysAhead30", Ahead::StaysAhead, k_Fps30, 2},
                                           LastTenthCase{"StaysAhead60", Ahead::StaysAhead, k_Fps60, 2},
                                           LastTenthCase{"StaysAhead120", Ahead::StaysAhead, k_Fps120, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class CrossedBeforeTheWin : public RaceTest, public ::testing::WithParamInterface<float> {};

// Opponents that crossed the line before the player: one ran on far faster than its pace, one nearly
// stopped. Both show the moment they reached the line, whatever their estimate would have been.
TEST_P(CrossedBeforeTheWin, ShowTheMomentTheyCrossed) {
    const float dt = GetParam();
    RaceScene race;
    race.BuildRace(true, 480.0f);
    race.player->motion.m_AutoMoveForward = false;
    Gate<FinishLine>(race, "Finish", 495.0f);
    race.tw.RunFrames(3, dt);
    race.HoldField(100.0f);
    EnemyController* fast = race.gm->listEnemies[0].Get();
    EnemyController* slow = race.gm->listEnemies[1].Get();
    fast->transform().SetPosition({2, 0, 495});
    slow->transform().SetPosition({-2, 0, 495});
    for (int n = 0; n < 10 && !(race.Record(fast->id).crossed() && race.Record(slow->id).crossed()); ++n)
        race.tw.RunFrames(1, dt);
    const float fastCrossing = race.Record(fast->id).crossingTime;
    const float slowCrossing = race.Record(slow->id).crossingTime;
    ASSERT_NE(fastCrossing, -1.0f);
    ASSERT_NE(slowCrossing, -1.0f);
    EXPECT_EQ(race.Record(fast->id).finishTime, fastCrossing);

    race.tw.RunFrames(static_cast<int>(std::lround(0.5f / dt)), dt);
    fast->transform().SetPosition({2, 0, 600});
    slow->transform().SetPosition({-2, 0, 495.2f});
    race.player->motion.m_ZPos = 495.0f;
    for (int n = 0; n < 12 && !race.gm->raceFinished; ++n)
        race.tw.RunFrames(1, dt);
    ASSERT_TRUE(race.gm->raceFinished);
    const float elapsed = race.gm->playerFinishTime;

    EXPECT_EQ(race.Record(fast->id).finishTime, fastCrossing);
    // The estimate it would get instead is later than its crossing, so the check tells the two apart.
    const float slowEstimate = elapsed + (500.0f - 495.2f) / slow->TargetSpeed();
    ASSERT_GT(slowEstimate, slowCrossing + 0.01f);
    EXPECT_EQ(race.Record(slow->id).finishTime, slowCrossing);
    EXPECT_EQ(race.gm->playerPosition, 3);
    auto rows = race.gm->ShownResults();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[0].name, race.Record(fast->id).nickname);
    EXPECT_EQ(rows[0].time, RaceResults::FormatTime(fastCrossing));
    EXPECT_EQ(rows[1].name, race.Record(slow->id).nickname);
    EXPECT_EQ(rows[1].time, RaceResults::FormatTime(slowCrossing));
    EXPECT_TRUE(rows[2].player);
}

INSTANTIATE_TEST_SUITE_P(Rates, CrossedBeforeTheWin, ::testing::Values(k_Fps30, k_Fps60, k_Fps120),
                         [](const auto& info) { return std::to_string(std::lround(1.0f / info.param)) + "fps"; });

} // namespace
