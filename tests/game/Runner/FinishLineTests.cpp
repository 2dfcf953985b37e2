#include "tests/game/Runner/RaceFixture.h"

#include "engine/physics/Rigidbody.h"
#include "game/Runner/FinishLine.h"
#include "game/Runner/Obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_EQ(race.gm->Outcome(), "won");
    EXPECT_GT(race.gm->playerFinishTime, 2.0f);
    EXPECT_TRUE(race.gm->ResultsShown());
}

TEST_F(RaceTest, RunningIntoAnObstacleLosesTheRace) {
    RaceScene race;
    race.BuildRace(true);
    Gate<Obstacle>(race, "Trap", 6.0f);
    race.tw.RunFrames(120, 1.0f / 60.0f);
    EXPECT_TRUE(race.gm->raceFinished);
    EXPECT_EQ(race.gm->Outcome(), "lost");
    EXPECT_EQ(race.gm->playerFinishTime, -1.0f);
    EXPECT_FALSE(race.gm->ResultsShown());
    race.tw.RunFrames(200, 1.0f / 60.0f);
    EXPECT_TRUE(race.gm->ResultsShown());
}

} // namespace
