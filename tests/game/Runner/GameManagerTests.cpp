/*
 * Runs races in a test world and checks what the race manager leaves behind: records, places,
 * labels, stored numbers and the results table. A typical test builds a RaceScene, steps frames,
 * changes the field by hand and may end the race with Win or Lose. Frames are mostly 0.02 s long,
 * so five make the 0.1 s between standings passes, and the frame count decides whether a pass has
 * seen a change. BuildRace leaves the stored level at 120, while ResetLevel builds from the level
 * it finds stored.
 */
#include "tests/game/Runner/RaceFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/RaceEndListener.h"
#include "game/Runner/RacePrefs.h"
#include "game/Runner/RaceStandings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

using namespace RizevOderer::Runner;
using race_tests::RaceScene;
using race_tests::RaceTest;

namespace {

// Joins the records in list order, one per line, so that two snapshots compare equal only if the
// number, order and printed contents of the records are unchanged.
std::string RecordsText(const GameManager& gm) {
    std::string out;
    for (const auto& r : gm.listEnemiesInformation)
        out += r.ToString() + "\n";
    return out;
}

// One stored level and the field ResetLevel must build for it. The three middle numbers are counts
// of objects by name, and the two flags are the expected active state of the bridge and the
// tutorial.
struct LevelCase {
    // Must hold a value in ResetLevelBuildsTheFieldOfTheStoredLevel, which dereferences it without
    // checking.
    std::optional<int> stored;
    int enemies;
    int crates;
    int explosives;
    int fences;
    bool bridge;
    bool tutorial;
};

// Uses a bare world and builds no race, because a race start would store level 120 and hide the
// default of 1.
TEST_F(RaceTest, StoredValuesReadTheirDefaultsWhenAbsent) {
    testing_support::TestWorld tw;
    EXPECT_EQ(RacePrefs::Level(), 1);
    EXPECT_EQ(RacePrefs::Destroyed(), 0);
    EXPECT_EQ(RacePrefs::PlayerName(), "Player");
    engine::PlayerPrefs::SetString("PlayerName", "Ana");
    RacePrefs::AddDestroyed();
    RacePrefs::AddDestroyed();
    EXPECT_EQ(RacePrefs::PlayerName(), "Ana");
    EXPECT_EQ(RacePrefs::Destroyed(), 2);
}

// The total saturates instead of overflowing: from max - 1 it reaches max, and from max it stays
// there. A negative total is counted up like any other, so -5 becomes -4 and is not reset to zero.
TEST_F(RaceTest, KnockOutTotalStopsAtTheLargestStoredNumber) {
    testing_support::TestWorld tw;
    const int max = std::numeric_limits<int>::max();
    const struct {
        int stored;
        int after;
    } cases[] = {{max - 2, max - 1}, {max - 1, max}, {max, max}, {-5, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::SetInt("Destroyed", c.stored);
        RacePrefs::AddDestroyed();
        EXPECT_EQ(RacePrefs::Destroyed(), c.after);
    }
}

TEST_F(RaceTest, EveryRaceStartStoresTheRaceLevel) {
    const std::optional<int> stored[] = {std::nullopt, 1, 7, 121};
    for (auto s : stored) {
        SCOPED_TRACE(s ? std::to_string(*s) : "absent");
        RaceScene race;
        // Written before BuildRace, so the 120 read afterwards shows that the race start replaced
        // it. Even 121, the level a first place stores, goes back to 120.
        if (s) RacePrefs::SetLevel(*s);
        race.BuildRace();
        EXPECT_EQ(RacePrefs::Level(), 120);
        EXPECT_EQ(race.gm->maxEnemyNumber, 29);
        EXPECT_EQ(race.gm->listEnemies.size(), 29u);
        EXPECT_EQ(race.gm->listEnemiesInformation.size(), 29u);
        EXPECT_EQ(race.Count("Crate"), 1);
        EXPECT_EQ(race.Count("ExplosiveSystem"), 5);
        EXPECT_EQ(race.Count("Valla"), 3);
        EXPECT_TRUE(race.bridge->activeSelf());
        EXPECT_FALSE(race.tutorial->activeSelf());
        EXPECT_TRUE(race.gm->IsPlaying());
    }
}

// One scene goes through all the levels, so each reset must also clear away the field before it.
// Going from level 6 to level 7 keeps the counts the same but has to take the bridge down again.
TEST_F(RaceTest, ResetLevelBuildsTheFieldOfTheStoredLevel) {
    const LevelCase cases[] = {
        {1, 8, 0, 0, 0, false, true},   {2, 8, 0, 0, 3, false, false},  {6, 10, 1, 2, 3, true, false},
        {7, 10, 1, 2, 3, false, false}, {66, 29, 1, 5, 3, true, false},
    };
    RaceScene race;
    race.BuildRace();
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(*c.stored));
        RacePrefs::SetLevel(*c.stored);
        // Switched off before each reset, so finding the tutorial active means that this reset
        // turned it on.
        race.tutorial->SetActive(false);
        race.gm->ResetLevel();
        EXPECT_EQ(race.gm->maxEnemyNumber, c.enemies);
        EXPECT_EQ(race.gm->listEnemies.size(), static_cast<size_t>(c.enemies));
        // Opponents carry one of two object names, so their sum has to match the field size. How
        // many of them are giants is fixed only below level 3, where there are none.
        EXPECT_EQ(race.Count("Enemy") + race.Count("Giant"), c.enemies);
        if (*c.stored < 3) {
            EXPECT_EQ(race.Count("Giant"), 0);
        }
        EXPECT_EQ(race.Count("Crate"), c.crates);
        EXPECT_EQ(race.Count("ExplosiveSystem"), c.explosives);
        EXPECT_EQ(race.Count("Valla"), c.fences);
        EXPECT_EQ(race.bridge->activeSelf(), c.bridge);
        EXPECT_EQ(race.tutorial->activeSelf(), c.tutorial);
        race.tw.RunFrames(1);
    }
}

TEST_F(RaceTest, OpponentsGetIdsRecordsAndPlacesInRows) {
    RaceScene race;
    race.BuildRace();
    for (size_t i = 0; i < race.gm->listEnemies.size(); ++i) {
        EnemyController& e = *race.gm->listEnemies[i];
        // Ids start at 1 while list positions start at 0. At the start of the race the opponents
        // and their records are in the same order, so index i holds id i + 1 in both lists.
        EXPECT_EQ(e.id, static_cast<int>(i) + 1);
        EXPECT_EQ(race.gm->listEnemiesInformation[i].id, e.id);
        EXPECT_EQ(race.gm->listEnemiesInformation[i].nickname, EnemyInformation::Nickname(e.id));
        race.Vector3Check(e);
    }
    EXPECT_FLOAT_EQ(race.gm->listEnemies.front()->transform().position().z, 10.0f);
    // No frame has run since BuildRace, so the current time is still the moment the race started.
    EXPECT_NEAR(race.gm->raceStartTime, engine::Time::time(), 1e-6);
}

TEST_F(RaceTest, TrackLengthComesFromTheTerrainBox) {
    RaceScene race;
    race.BuildRace();
    EXPECT_FLOAT_EQ(race.gm->TrackLength(), 500.0f);
    // Removed at once rather than at the end of a frame, because the next call to TrackLength must
    // already find no terrain.
    engine::Object::DestroyImmediate(race.terrain);
    // Drops the lines logged while the race was built, so the single error counted below comes
    // from the failed length lookup.
    engine::Log::Clear();
    EXPECT_EQ(race.gm->TrackLength(), 0.0f);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_NE(engine::Log::Errors()[0].find("Terrain"), std::string::npos);
}

TEST_F(RaceTest, StandingsEveryTenthOfASecond) {
    RaceScene race;
    race.BuildRace();
    EXPECT_EQ(race.gm->playerPosition, 0);
    // Three frames make 0.06 s, short of the 0.1 s between passes, so the place is still its
    // initial 0. Three more make 0.12 s and bring the first pass.
    race.tw.RunFrames(3, 0.02f);
    EXPECT_EQ(race.gm->playerPosition, 0);
    // The first pass runs in this frame, after the runners have moved.
    race.tw.RunFrames(3, 0.02f);
    // Read straight after the frame of the pass, before the player moves again. One more frame
    // would make this z differ from the one the bar was filled from, and the exact comparison at
    // the end would fail.
    const float playerZ = race.player->transform().position().z;
    // The player starts behind the whole field.
    EXPECT_EQ(race.gm->playerPosition, 30);
    EXPECT_EQ(race.posText->text(), "30");
    EXPECT_FALSE(race.pushSpeed->activeSelf());
    auto* leader = race.gm->listEnemies.front().Get();
    // The front of the list is the leading opponent. With the player behind everyone, the opponent
    // at index i has place i + 1.
    EXPECT_EQ(leader->GetComponentInChildren<engine::Text>()->text(), "1 st");
    EXPECT_EQ(race.gm->listEnemies[1]->GetComponentInChildren<engine::Text>()->text(), "2 nd");
    // The far opponents' displays are faded out, the near ones shown.
    auto* last = race.gm->listEnemies.back().Get();
    // Opacity falls in a straight line with distance: 1 up to disntanceFullDisplay, 0.5 halfway
    // between the two limits, and 0 from disntanceStartDisplay onwards. The clamp keeps nearer and
    // farther runners within 0 to 1.
    float d = (last->transform().position() - race.player->transform().position()).Magnitude();
    float alpha = last->GetComponentInChildren<engine::Text>()->color.a;
    EXPECT_FLOAT_EQ(
        alpha, engine::Mathf::Clamp01(1.0f - (d - race.gm->disntanceFullDisplay) /
                                                 (race.gm->disntanceStartDisplay - race.gm->disntanceFullDisplay)));
    // The bar shows the runner's distance at that pass over the 500 units it assumes.
    EXPECT_GT(playerZ, 0.0f);
    EXPECT_FLOAT_EQ(race.bar->fillAmount(), playerZ / 500.0f);
}

// The pass has to notice when the first active text under a runner changes. The test adds,
// reorders, switches off and destroys a second text, and after each change checks which of the two
// a pass writes to.
TEST_F(RaceTest, PlaceLabelsFollowChangesOfTheOverheadDisplay) {
    RaceScene race;
    race.BuildRace();
    race.tw.RunFrames(6, 0.02f);
    auto* runner = race.gm->listEnemies[3].Get();
    // The label a pass gives `runner`: its place among the listed opponents, one more behind the player.
    auto expected = [&] {
        // Worked out again on each call, since passes can reorder the list and move the player.
        // The runner at index 3 is fourth among the opponents: with the player in place 30 it is
        // labelled as fourth, with the player in place 4 it becomes fifth.
        const auto& list = race.gm->listEnemies;
        int place = static_cast<int>(std::find(list.begin(), list.end(), runner) - list.begin()) + 1;
        return RaceStandings::PlaceLabel(place < race.gm->playerPosition ? place : place + 1);
    };
    engine::Text* label = runner->GetComponentInChildren<engine::Text>();
    ASSERT_EQ(label->text(), expected());
    // A text added after the label changes nothing; moved first under the runner, it becomes the place
    // label at the next pass (one every five frames), and the old one keeps its last text.
    engine::Text* first = race.UiText("First", &runner->transform());
    race.tw.RunFrames(5, 0.02f);
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(label->text(), expected());
    first->transform().SetSiblingIndex(0);
    // A text no pass would write, so finding it again after the next pass proves that this label
    // was left alone.
    label->SetText("old");
    race.tw.RunFrames(5, 0.02f);
    EXPECT_EQ(first->text(), expected());
    EXPECT_EQ(label->text(), "old");
    // Switched off, it is no longer found: the original label is the place label again, and an image
    // of the switched-off object takes no fade.
    first->gameObject().SetActive(false);
    // Taken before the next pass, to show that a switched-off label keeps its last text.
    std::string kept = first->text();
    engine::Image* hidden = first->gameObject().AddComponent<engine::Image>();
    // A value between shown and faded out, so a fade applied to the hidden image would be likely
    // to show.
    hidden->color.a = 0.25f;
    race.tw.RunFrames(5, 0.02f);
    EXPECT_EQ(label->text(), expected());
    EXPECT_EQ(first->text(), kept);
    EXPECT_FLOAT_EQ(hidden->color.a, 0.25f);
    // Destroyed (with its image), the pass goes on with the original label.
    engine::Object::Destroy(&first->gameObject());
    // Here the marker text has to disappear: it shows that the pass writes to the original label
    // again and does not merely find it already right.
    label->SetText("old");
    race.tw.RunFrames(5, 0.02f);
    EXPECT_EQ(label->text(), expected());
}

TEST_F(RaceTest, ProgressBarAndMarkers) {
    // The fill is z over 500, limited to 1: 250 gives 0.5, and 600 would give 1.2 but stops at 1.
    struct {
        float z, fill;
    } cases[] = {{250.0f, 0.5f}, {600.0f, 1.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.z);
        RaceScene race;
        race.BuildRace(false, c.z);
        // Eight frames of 1/60 s make about 0.13 s, enough for one pass but not for two.
        race.tw.RunFrames(8, 1.0f / 60.0f);
        // The runner has moved on a little since the pass, which read its z then.
        EXPECT_NEAR(race.bar->fillAmount(), c.fill, 0.002f);
        float f = race.bar->fillAmount();
        // The marker is placed on a bar 800 wide and centred on 0, shifted 2 to the left: a fill
        // of 0.5 puts it at -2, a full bar at 398. Using the fill just read, not the expected one,
        // allows the tight tolerance.
        engine::Vector3 p = race.arrowPlayer->transform().localPosition();
        EXPECT_NEAR(p.x, f * 800.0f - 400.0f - 2.0f, 1e-3f);
        EXPECT_FLOAT_EQ(p.y, -20.0f);
        // The player leads the whole field here: it is first, the prompt shows, and the leader
        // marker follows the best opponent above the bar.
        EXPECT_EQ(race.gm->playerPosition, 1);
        EXPECT_TRUE(race.pushSpeed->activeSelf());
        float best = race.gm->listEnemies.front()->transform().position().z;
        engine::Vector3 e = race.arrowEnemy->transform().localPosition();
        // The opponent has moved since the pass, so the check allows 0.5 on the bar, which is
        // about 0.31 units of track.
        EXPECT_NEAR(e.x, best / 500.0f * 800.0f - 402.0f, 0.5f);
        EXPECT_FLOAT_EQ(e.y, 20.0f);
    }
}

TEST_F(RaceTest, KnockOutsAreRecordedUntilTheRaceEnds) {
    RaceScene race;
    race.BuildRace();
    race.tw.RunFrames(10, 0.02f);
    EnemyController* e = race.gm->listEnemies[3].Get();
    int id = e->id;
    int before = RacePrefs::Destroyed();
    // Called twice on the same runner: the second call must not add to the stored total.
    e->hasDied();
    e->hasDied();
    EXPECT_EQ(RacePrefs::Destroyed(), before + 1);
    auto rec = race.Record(id);
    EXPECT_FALSE(rec.isAlive);
    EXPECT_FLOAT_EQ(rec.lastZ, e->transform().position().z);
    race.gm->listEnemies[5]->hasDied();
    EXPECT_EQ(RacePrefs::Destroyed(), before + 2);

    race.gm->Lose();
    EnemyController* late = race.gm->listEnemies[7].Get();
    // After the race has ended a knock-out still adds to the stored total, but the record stays
    // closed: lastZ keeps its -1.
    late->hasDied();
    EXPECT_EQ(race.Record(late->id).lastZ, -1.0f);
    EXPECT_EQ(RacePrefs::Destroyed(), before + 3);
    // No such record: nothing changes.
    race.gm->raceFinished = false;
    const std::string before999 = RecordsText(*race.gm);
    race.gm->enemyHasDied(999, 5.0f);
    EXPECT_EQ(RecordsText(*race.gm), before999);
}

TEST_F(RaceTest, AFinishedOpponentKnockedOutPastTheLineKeepsItsTimeAndItsPlace) {
    RaceScene race;
    race.BuildRace(false, 495.0f);
    race.player->motion.m_AutoMoveForward = false;
    race.tw.RunFrames(10, 0.02f);
    // Everyone held far behind the player but the two opponents that cross the line.
    race.HoldField(100.0f);
    EnemyController* first = race.gm->listEnemies[4].Get();
    EnemyController* second = race.gm->listEnemies[9].Get();
    first->transform().SetPosition({0, 0, 540});
    // There is no finish line object in this scene, so the crossing is reported by hand after the
    // runner has been placed.
    race.gm->enemyHasFinished(first->id);
    const float firstTime = race.Record(first->id).finishTime;
    // Half a second passes, so a finish time written again at the knock-out or at the win would
    // differ from the first.
    race.tw.RunFrames(25, 0.02f);
    // It runs on past the line and is knocked out there.
    first->hasDied();
    // Once off the list this runner can be counted only through its record. Place 3 is therefore
    // one removed finisher, one listed runner ahead, and the player.
    race.gm->RemoveEnemy(first);
    second->transform().SetPosition({0, 0, 501});
    race.gm->enemyHasFinished(second->id);
    race.tw.RunFrames(6, 0.02f);
    EXPECT_EQ(race.posText->text(), "3");
    EXPECT_EQ(race.gm->playerPosition, 3);
    race.gm->Win();
    EXPECT_EQ(race.Record(first->id).finishTime, firstTime);
    // A knock-out after the finish writes no lastZ, so the finish time goes on deciding the
    // runner's row.
    EXPECT_EQ(race.Record(first->id).lastZ, -1.0f);
    auto rows = race.gm->ShownResults();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[0].name, race.Record(first->id).nickname);
    EXPECT_EQ(rows[0].time, RaceResults::FormatTime(firstTime));
    EXPECT_EQ(rows[1].name, race.Record(second->id).nickname);
    EXPECT_TRUE(rows[2].player);
    EXPECT_EQ(rows[2].posicion, "3.");
    EXPECT_EQ(RacePrefs::Level(), 120);
}

TEST_F(RaceTest, OnlyTheFirstFinishCounts) {
    RaceScene race;
    race.BuildRace();
    race.tw.RunFrames(50, 0.02f);
    race.gm->enemyHasFinished(2);
    float first = race.Record(2).finishTime;
    EXPECT_NEAR(first, engine::Time::time() - race.gm->raceStartTime, 1e-4f);
    // Another 0.2 s, so a second finish that replaced the first would show a later time.
    race.tw.RunFrames(10, 0.02f);
    race.gm->enemyHasFinished(2);
    EXPECT_EQ(race.Record(2).finishTime, first);
}

TEST_F(RaceTest, WinInFirstPlaceRaisesTheLevel) {
    for (int place : {1, 2}) {
        SCOPED_TRACE(place);
        RaceScene race;
        race.BuildRace(false, 300.0f);
        // Keeps the player at 300, so the runners set to 310 are the ones ahead of it.
        race.player->motion.m_AutoMoveForward = false;
        race.tw.RunFrames(30, 0.02f);
        // The field held behind the player, but for place - 1 runners ahead of it.
        race.HoldField(100.0f);
        for (int n = 0; n < place - 1; ++n)
            race.gm->listEnemies[static_cast<size_t>(n)]->transform().SetPosition({0, 0, 310});
        // No frame runs between moving the runners and the win, so Win has to work out the
        // standings itself. With the place from the last pass, the level and the rows could come
        // out wrong.
        race.gm->Win();
        EXPECT_EQ(RacePrefs::Level(), place == 1 ? 121 : 120);
        EXPECT_TRUE(race.gm->raceFinished);
        EXPECT_EQ(race.gm->Outcome(), RizevOderer::Runner::RaceOutcome::Won);
        EXPECT_TRUE(race.player->EndReached());
        EXPECT_TRUE(race.gm->ResultsShown());
        auto rows = race.gm->ShownResults();
        ASSERT_EQ(rows.size(), 30u);
        auto mine = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r.player; });
        ASSERT_NE(mine, rows.end());
        // Rows count from 0 and places from 1, so the winner is in row 0.
        EXPECT_EQ(mine->row, place - 1);
        EXPECT_EQ(mine->name, "Player");
        EXPECT_EQ(mine->time, RaceResults::FormatTime(race.gm->playerFinishTime));
        // Once finished, the live place no longer changes.
        race.tw.RunFrames(20, 0.02f);
        EXPECT_EQ(race.gm->playerPosition, place);
    }
}

/// Writes down every outcome it is told.
struct EndProbe : RaceEndListener {
    BR_COMPONENT(EndProbe)
    std::vector<RaceOutcome> told;
    // Keeps the whole sequence, not just the latest outcome, so being told twice is visible.
    void RaceEnded(RaceOutcome outcome) override { told.push_back(outcome); }
};

// The first call settles the outcome and later calls change nothing. Each case also covers three
// kinds of listener: one present throughout, one destroyed before the end, and one added after it.
TEST_F(RaceTest, TheFirstOfWinAndLoseIsTheOutcomeAndListenersAreToldItOnce) {
    enum class Call { Win, Lose };
    struct Case {
        const char* what;
        std::vector<Call> calls;
        RaceOutcome outcome;
    };
    const Case cases[] = {
        {"a win", {Call::Win}, RaceOutcome::Won},
        {"a loss", {Call::Lose}, RaceOutcome::Lost},
        {"an obstacle, then the line", {Call::Lose, Call::Win}, RaceOutcome::Lost},
        {"the line, then a late knock-out", {Call::Win, Call::Lose}, RaceOutcome::Won},
        {"the line twice", {Call::Win, Call::Win}, RaceOutcome::Won},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceScene race;
        race.BuildRace();
        auto* before = race.tw.Make("Host")->AddComponent<EndProbe>();
        auto* gone = race.tw.Make("Gone")->AddComponent<EndProbe>();
        race.gm->AddEndListener(*before);
        race.gm->AddEndListener(*gone);
        // Destroyed while still registered, so ending the race has to cope with a listener that is
        // gone.
        engine::Object::Destroy(&gone->gameObject());
        race.tw.RunFrames(5, 0.02f);
        EXPECT_EQ(race.gm->Outcome(), RaceOutcome::Running);
        EXPECT_TRUE(before->told.empty());
        for (Call call : c.calls) {
            if (call == Call::Win)
                race.gm->Win();
            else
                race.gm->Lose();
            // Puts the second call into a later frame than the first, as with a knock-out that
            // comes after the line.
            race.tw.RunFrames(2, 0.02f);
        }
        EXPECT_EQ(race.gm->Outcome(), c.outcome);
        EXPECT_EQ(before->told, std::vector<RaceOutcome>{c.outcome});
        // One that starts listening after the end hears it at once.
        auto* late = race.tw.Make("Late")->AddComponent<EndProbe>();
        // No frame runs before the check, so AddEndListener itself has to pass on the outcome.
        race.gm->AddEndListener(*late);
        EXPECT_EQ(late->told, std::vector<RaceOutcome>{c.outcome});
    }
}

TEST_F(RaceTest, LossOpensTheResultsThreeSecondsLater) {
    RaceScene race;
    race.BuildRace();
    race.tw.RunFrames(25, 0.02f);
    for (int n : {0, 1, 2}) {
        race.gm->listEnemies[static_cast<size_t>(n)]->hasDied();
    }
    // The test removes the three itself, as hasDied is not relied on to do so. That leaves 26
    // opponents, and the player behind them all is in place 27.
    race.gm->listEnemies.erase(race.gm->listEnemies.begin(), race.gm->listEnemies.begin() + 3);
    race.gm->Lose();
    EXPECT_EQ(race.gm->Outcome(), RizevOderer::Runner::RaceOutcome::Lost);
    EXPECT_FALSE(race.gm->ResultsShown());
    EXPECT_FALSE(race.pushSpeed->activeSelf());
    // 145 frames make 2.9 s, just short of the three-second delay. The next ten bring it to 3.1 s.
    race.tw.RunFrames(145, 0.02f);
    EXPECT_FALSE(race.gm->ResultsShown());
    race.tw.RunFrames(10, 0.02f);
    EXPECT_TRUE(race.gm->ResultsShown());
    EXPECT_EQ(race.gm->playerPosition, 27);
    auto rows = race.gm->ShownResults();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_TRUE(rows[26].player);
    EXPECT_EQ(rows[26].posicion, "27.");
    EXPECT_EQ(rows[26].time, "-.--");
    // The three knocked-out runners fill the last rows, below the player, and like the player they
    // have no time.
    for (int k = 27; k < 30; ++k)
        EXPECT_EQ(rows[static_cast<size_t>(k)].time, "-.--");
    EXPECT_EQ(race.gm->playerFinishTime, -1.0f);
}

TEST_F(RaceTest, NextButtonGoesBackToTheMainMenu) {
    RaceScene race;
    race.BuildRace();
    // Cleared first, so that an error found in the branch without a menu comes from this load.
    engine::Log::Clear();
    race.gm->NextButton();
    race.tw.RunFrames(2);
    // The race scene is replaced by the menu; without a menu scene the load is an error line instead.
    bool menu = std::filesystem::exists(std::string(BOOMRUSH_CONTENT_DIR) + "/scenes/MainMenu.json");
    if (menu) {
        ASSERT_NE(race.tw.world.activeScene(), nullptr);
        EXPECT_EQ(race.tw.world.activeScene()->name(), "MainMenu");
        EXPECT_EQ(GameManager::Instance(), nullptr);
    } else {
        EXPECT_FALSE(engine::Log::Errors().empty());
    }
}

// The second manager's whole object goes within a frame, the first stays the instance, and its
// field of 29 is neither doubled nor rebuilt.
TEST_F(RaceTest, ASecondRaceManagerRemovesItself) {
    RaceScene race;
    race.BuildRace();
    GameManager* first = race.gm;
    engine::GameObject* other = race.tw.Make("GameManager 2");
    other->AddComponent<GameManager>();
    race.tw.RunFrames(1);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(engine::GameObject::Find("GameManager 2"), nullptr);
    EXPECT_EQ(first->listEnemies.size(), 29u);
}

} // namespace
