/*
 * Checks the lists of templates a race is built from, first on lists made in code and then on the
 * shipped data. Resolved() merges a list into its base, with a variant template taking the place
 * of the one it derives from, and Expand() does this for several lists in a row. The shipped lists
 * are then instantiated to see which parts the race's manager ends up with.
 */
#include "tests/game/Runner/RaceFixture.h"

#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/LevelRace.h"
#include "game/Runner/RacePause.h"
#include "game/Runner/RaceTemplates.h"

#include <gtest/gtest.h>

using namespace RizevOderer::Runner;
using race_tests::RaceScene;
using race_tests::RaceTest;

namespace {

// Turns templates into their paths so that lists compare by content and order. A null entry
// becomes "(none)" and shows up in the failure message instead of being dereferenced.
std::vector<std::string> Paths(const std::vector<std::shared_ptr<engine::Template>>& templates) {
    std::vector<std::string> out;
    for (const auto& t : templates)
        out.push_back(t ? t->path() : "(none)");
    return out;
}

TEST_F(RaceTest, AListsVariantSwapsTheEntriesItIsAnInstanceOfAndAddsTheRest) {
    testing_support::TestWorld tw;
    auto a = RaceScene::MakeTemplate("A", R"({"name": "A"})");
    auto b = RaceScene::MakeTemplate("B", R"({"name": "B"})");
    // Naming A.json as its template makes this one an instance of A, and that link decides what it
    // replaces in a base list.
    auto aVariant = RaceScene::MakeTemplate("AVariant", R"({"template": "templates/A.json"})");
    auto c = RaceScene::MakeTemplate("C", R"({"name": "C"})");
    auto base = std::make_shared<RaceTemplates>();
    base->m_Templates = {a, b};
    auto variant = std::make_shared<RaceTemplates>();
    variant->m_Base = base;
    variant->m_Templates = {aVariant, c};
    EXPECT_EQ(Paths(base->Resolved()), (std::vector<std::string>{"templates/A.json", "templates/B.json"}));
    // AVariant takes A's position at the front, B is inherited unchanged, and C, which derives
    // from neither, goes to the end.
    EXPECT_EQ(Paths(variant->Resolved()),
              (std::vector<std::string>{"templates/AVariant.json", "templates/B.json", "templates/C.json"}));
    // A host's list: each list spread out in its place, templates as they are.
    EXPECT_EQ(Paths(RaceTemplates::Expand({variant, c})),
              (std::vector<std::string>{"templates/AVariant.json", "templates/B.json", "templates/C.json",
                                        "templates/C.json"}));
    EXPECT_TRUE(engine::Log::Errors().empty());
    // A list that comes back to itself stops there, with one line.
    auto loop = std::make_shared<RaceTemplates>();
    loop->m_Base = loop;
    loop->m_Templates = {a};
    EXPECT_EQ(loop->Resolved().size(), 1u);
    // The log was checked to be empty just before, so the single error belongs to the loop.
    EXPECT_EQ(engine::Log::Errors().size(), 1u);
    // The list holds a shared_ptr to itself; without this reset its count would not reach zero and
    // it would not be freed.
    loop->m_Base.reset();
}

TEST_F(RaceTest, TheCampaignsRaceHasNoResultsPanelOrPauseOfItsOwnAndTheRaceHasBoth) {
    // The shipped data: the race's own list for --level and the editor, the campaign's variant of it.
    struct Case {
        const char* list;
        bool ownPanel;
    };
    for (const Case& c :
         {Case{LevelRace::k_RaceTemplatesPath, true}, Case{"templates/flow/CampaignRace.json", false}}) {
        SCOPED_TRACE(c.list);
        testing_support::TestWorld tw;
        auto list = engine::AssetRegistry::Current()->Load<RaceTemplates>(c.list);
        ASSERT_NE(list, nullptr);
        auto templates = list->Resolved();
        // Two templates in both cases: the campaign's variant swaps an entry of the race's list
        // and does not add one.
        ASSERT_EQ(templates.size(), 2u);
        EXPECT_EQ(templates[1]->path(), "templates/levels/Scenery.json");
        for (const auto& t : templates)
            engine::Instantiate(*t);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // An unset reference converts to false, so the campaign's manager must hold none of these
        // three.
        EXPECT_EQ(static_cast<bool>(gm->finishResults), c.ownPanel);
        EXPECT_EQ(static_cast<bool>(gm->finishCabecera), c.ownPanel);
        EXPECT_EQ(static_cast<bool>(gm->nextButon), c.ownPanel);
        auto* pause = gm->GetComponent<RacePause>();
        ASSERT_NE(pause, nullptr);
        // The pause component is present in both races; the campaign's is only disabled, and so
        // does not react to a loss of focus.
        EXPECT_EQ(pause->enabled(), c.ownPanel);
    }
}

} // namespace
