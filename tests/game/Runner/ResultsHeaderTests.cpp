/*
 * Checks the header above the results, from its text to its place in a running race. Ordinal() and
 * Text() are tested alone on made-up rows. The race tests then end a race with Win() or Lose() and
 * check that the header repeats the player's row of the table and that the RACE AGAIN button
 * appears with it. The last ones press that button and check which races offer it.
 */
#include "tests/game/Runner/RaceFixture.h"

#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/Runner/LevelRace.h"
#include "game/Runner/RaceTemplates.h"
#include "game/Runner/ResultsHeader.h"

#include <gtest/gtest.h>

using namespace RizevOderer::Runner;
using race_tests::RaceScene;
using race_tests::RaceTest;

namespace {

TEST(ResultsHeader, OrdinalsFollowEnglishIncludingTheTeens) {
    // The teens need the last two digits: 11, 12, 13, 111 and 112 take TH, while 21, 22, 23 and
    // 123 go by their last digit alone.
    const std::pair<int, const char*> cases[] = {
        {1, "1ST"},     {2, "2ND"},     {3, "3RD"},     {4, "4TH"},     {10, "10TH"}, {11, "11TH"},
        {12, "12TH"},   {13, "13TH"},   {21, "21ST"},   {22, "22ND"},   {23, "23RD"}, {30, "30TH"},
        {101, "101ST"}, {111, "111TH"}, {112, "112TH"}, {123, "123RD"},
    };
    for (const auto& [place, text] : cases)
        EXPECT_EQ(ResultsHeader::Ordinal(place), text) << place;
}

TEST(ResultsHeader, SaysThePlaceAndTimeOfThePlayersRowAndNothingForARowWithoutAPlace) {
    struct Case {
        const char* posicion;
        const char* time;
        std::optional<std::string> header;
    };
    // A place counts only as digits of 1 or more followed by a dot. "3" lacks the dot, "0." is
    // below the first place, "x3." starts with a letter, and 99999999999 does not fit a 32-bit
    // int.
    const Case cases[] = {
        {"1.", "34.48", "1ST PLACE  34.48 s"},
        {"28.", "56.87", "28TH PLACE  56.87 s"},
        // A lost race: the row has no time, and neither does the header.
        {"27.", "-.--", "27TH PLACE  -.--"},
        {"", "34.48", std::nullopt},
        {".", "34.48", std::nullopt},
        {"3", "34.48", std::nullopt},
        {"0.", "34.48", std::nullopt},
        {"x3.", "34.48", std::nullopt},
        {"99999999999.", "34.48", std::nullopt},
    };
    for (const Case& c : cases) {
        ResultsRow row;
        row.posicion = c.posicion;
        row.time = c.time;
        row.player = true;
        // The comparison is between optionals, so a rejected row must give no text at all; an
        // empty string would fail.
        EXPECT_EQ(ResultsHeader::Text(row), c.header) << "'" << c.posicion << "'";
    }
}

/// The race scene in code with the results header's title and a RACE AGAIN button.
struct HeaderRace : RaceScene {
    engine::Text* title = nullptr;
    engine::GameObject* again = nullptr;
    // BuildRace() comes first because the title hangs under the manager's header object. The title
    // is attached by parenting alone, while the button is set on the manager's field.
    void Build() {
        BuildRace();
        title = UiText("Title", &gm->finishCabecera->transform());
        // A known starting text lets a test see that the header has not been written yet.
        title->SetText("RACE RESULTS");
        again = W().Make("RaceAgain");
        again->SetActive(false);
        gm->raceAgainButon = again;
    }
    /// The player's row as the table shows it.
    ResultsRow PlayerRow() {
        for (const ResultsRow& r : gm->ShownResults())
            if (r.player) return r;
        // Marks the test as failed but lets it run on with an empty row, for which Text() gives no
        // header.
        ADD_FAILURE() << "no player row";
        return {};
    }
};

TEST_F(RaceTest, AWinsHeaderSaysThePlaceAndTimeOfThePlayersRow) {
    struct Case {
        float playerZ;
        float fieldZ;
        const char* header;
    };
    // Half a second of racing (25 steps of 0.02 s), then the crossing: ahead of every opponent, then
    // behind the whole field of 29.
    for (const Case& c : {Case{450, 100, "1ST PLACE  0.50 s"}, Case{100, 450, "30TH PLACE  0.50 s"}}) {
        SCOPED_TRACE(c.header);
        HeaderRace race;
        race.Build();
        race.tw.RunFrames(25, 0.02f);
        // The field is placed only after the 25 frames, so its z and the player's are the ones
        // Win() ranks: 450 against 100 gives place 1, 100 against 450 puts 29 opponents ahead and
        // gives place 30.
        race.HoldField(c.fieldZ);
        race.player->transform().SetPosition(engine::Vector3(0, 0, c.playerZ));
        EXPECT_FALSE(race.again->activeSelf());
        race.gm->Win();
        // Read with no frame in between, so Win() itself has to fill in the table, the header and
        // the buttons.
        EXPECT_EQ(race.title->text(), c.header);
        ResultsRow row = race.PlayerRow();
        EXPECT_EQ(race.title->text(), ResultsHeader::Text(row).value_or("")) << "the header reads the row";
        EXPECT_TRUE(race.again->activeSelf()) << "RACE AGAIN shows with the results";
        EXPECT_TRUE(race.gm->nextButon->activeSelf());
        // Later refreshes keep it.
        race.tw.RunFrames(30, 0.02f);
        EXPECT_EQ(race.title->text(), c.header);
    }
}

TEST_F(RaceTest, ALossesHeaderWaitsForThePlaceFixedThreeSecondsLater) {
    HeaderRace race;
    race.Build();
    race.tw.RunFrames(25, 0.02f);
    // The three are knocked out first and then taken off the list, as they are reached through it.
    // That leaves 26 running opponents, which puts the losing player 27th.
    for (int n : {0, 1, 2})
        race.gm->listEnemies[static_cast<size_t>(n)]->hasDied();
    race.gm->listEnemies.erase(race.gm->listEnemies.begin(), race.gm->listEnemies.begin() + 3);
    race.gm->Lose();
    // 145 frames of 0.02 s are 2.9 s, just short of the wait; the 10 frames further down bring it
    // to 3.1 s, just past it.
    race.tw.RunFrames(145, 0.02f);
    EXPECT_EQ(race.title->text(), "RACE RESULTS");
    EXPECT_FALSE(race.again->activeSelf());
    race.tw.RunFrames(10, 0.02f);
    ASSERT_TRUE(race.gm->ResultsShown());
    EXPECT_EQ(race.title->text(), "27TH PLACE  -.--");
    EXPECT_TRUE(race.again->activeSelf());
}

TEST_F(RaceTest, AHeaderWithoutATitleAndAPanelWithoutRaceAgainAreLeftAsTheyAre) {
    RaceScene race;
    race.BuildRace();
    // Cleared after the build, so the check at the end sees only what the win and the refreshes
    // log.
    engine::Log::Clear();
    race.tw.RunFrames(25, 0.02f);
    race.gm->Win();
    race.tw.RunFrames(15, 0.02f);
    EXPECT_TRUE(race.gm->ResultsShown());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST_F(RaceTest, RaceAgainLoadsTheRaceSceneAfreshWithItsButtonHidden) {
    HeaderRace race;
    race.Build();
    race.tw.RunFrames(25, 0.02f);
    race.gm->Win();
    // A Ref turns false once its object is gone, which a plain pointer could not show.
    engine::Ref<GameManager> finished(race.gm);
    engine::Log::Clear();
    race.gm->RaceAgainButton();
    race.tw.RunFrames(2, 0.02f);
    ASSERT_NE(race.tw.world.activeScene(), nullptr);
    EXPECT_EQ(race.tw.world.activeScene()->name(), "RunnerLevelEditor");
    EXPECT_FALSE(finished) << "the finished race went with its scene";
    // Asked for anew: race.gm still points at the manager that went with the old scene and must
    // not be used from here on.
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // The new manager starts over: running, with 29 fresh records and no rows shown.
    EXPECT_EQ(gm->Outcome(), RaceOutcome::Running);
    EXPECT_EQ(gm->listEnemiesInformation.size(), 29u);
    EXPECT_TRUE(gm->ShownResults().empty());
    // The scene's own button is bound and waits for the results.
    ASSERT_TRUE(gm->raceAgainButon);
    EXPECT_EQ(gm->raceAgainButon->name(), "RaceAgain");
    EXPECT_FALSE(gm->raceAgainButon->activeSelf());
    EXPECT_NE(gm->raceAgainButon->GetComponent<engine::Button>(), nullptr);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST_F(RaceTest, OnlyTheRaceSceneOffersRaceAgain) {
    // A level's race and the campaign's have their own ways on: their manager templates leave it unset.
    for (const char* list : {LevelRace::k_RaceTemplatesPath, "templates/flow/CampaignRace.json"}) {
        SCOPED_TRACE(list);
        testing_support::TestWorld tw;
        auto templates = engine::AssetRegistry::Current()->Load<RaceTemplates>(list);
        ASSERT_NE(templates, nullptr);
        // The lists are instantiated, so the check is on the manager a race would really run with.
        for (const auto& t : templates->Resolved())
            engine::Instantiate(*t);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        EXPECT_FALSE(gm->raceAgainButon);
    }
}

} // namespace
