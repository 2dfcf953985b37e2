/*
 * Builds the campaign's services, screens and race from their templates at several screen sizes
 * and checks where the roulette panel lands. The panel must not cover the HUD's gold figure, pause
 * button or XP bar, and must lie wholly within the safe area. Positions are read as world corners
 * and compared as plain boxes, so a frame has to run between showing the panel and measuring it.
 * The world is built anew for each screen.
 */
#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Core/UI/UIManager.h"
#include "game/Runner/RaceTemplates.h"
#include "game/Runner/RotateItems.h"
#include "game/Shared/UI/Hud.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Box {
    float x0, y0, x1, y1;
    // Strict on both axes, so boxes that only touch do not overlap: 0 to 100 beside 100 to 200
    // fails on 100 < 100.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // Edges count as inside, so a panel flush with the border of the area still passes.
    bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

// Corners 0 and 2 are opposite ones, which describes the rectangle only while it is not rotated.
// The object must have a RectTransform.
Box BoxOf(const engine::GameObject& go) {
    auto corners = go.GetComponent<engine::RectTransform>()->worldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Carries both boxes in the failure message, so a failing screen size shows how far the two
// collide.
testing::AssertionResult Clear(const Box& a, const Box& b) {
    if (!a.Overlaps(b)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x0 << ", " << a.y0 << ")-(" << a.x1 << ", " << a.y1 << ") overlaps ("
                                       << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

TEST(CampaignHudLayout, TheRoulettePanelLeavesTheHudsGoldPauseAndXpClearOnEveryScreen) {
    struct Case {
        int width, height;
        std::optional<engine::Rect> safeArea;
    };
    // A portrait phone in two sizes, a wide window, and a phone whose top 100 pixels are a notch.
    for (const Case& c : {Case{1080, 1920, std::nullopt}, Case{540, 960, std::nullopt}, Case{900, 700, std::nullopt},
                          Case{540, 960, engine::Rect{0, 0, 540, 860}}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.safeArea ? " under a notch" : ""));
        app::RegisterAllTypes();
        testing_support::TestWorld tw;
        tw.world.AddSystem<engine::UiSystem>();
        engine::Screen::SetSize(c.width, c.height);
        // Set in each case, nullopt included, so that a case does not depend on the safe area of
        // the one before it.
        engine::Screen::SetSafeArea(c.safeArea);
        auto* assets = engine::AssetRegistry::Current();
        auto services = assets->Load<engine::Template>("templates/flow/Services.json");
        auto screens = assets->Load<engine::Template>("templates/flow/Screens.json");
        auto race = assets->Load<RizevOderer::Runner::RaceTemplates>("templates/flow/CampaignRace.json");
        ASSERT_TRUE(services && screens && race);
        // The boot scene's order: the services, then the screens.
        engine::Instantiate(*services);
        engine::Instantiate(*screens);
        for (const auto& t : race->Resolved())
            engine::Instantiate(*t);
        tw.RunFrames(2);
        auto* ui = RizevOderer::Core::UIManager::Registered();
        ASSERT_NE(ui, nullptr);
        ui->Show<RizevOderer::Gameplay::Hud>(true);
        auto* hud = ui->GetView<RizevOderer::Gameplay::Hud>();
        auto* roulette = RotateItems::instance.Get();
        ASSERT_TRUE(hud && roulette && roulette->UIRotator);
        // Shown as a broken crate shows it.
        roulette->UIRotator->SetActive(true);
        // The panel was inactive until now; this frame lets the layout place it before its corners
        // are read.
        tw.RunFrames(1);
        ASSERT_TRUE(hud->m_GoldText && hud->m_PauseButton && hud->m_XpSlider);
        const Box panel = BoxOf(*roulette->UIRotator);
        // The box measured is that of the label's parent, not of the text itself.
        EXPECT_TRUE(Clear(panel, BoxOf(hud->m_GoldText->transform().parent()->gameObject()))) << "the gold figure";
        EXPECT_TRUE(Clear(panel, BoxOf(hud->m_PauseButton->gameObject()))) << "the pause button";
        EXPECT_TRUE(Clear(panel, BoxOf(hud->m_XpSlider->gameObject()))) << "the XP bar";
        // Without a safe area the whole screen counts: 900 x 700 gives (0, 0)-(900, 700), while
        // the notch case gives (0, 0)-(540, 860).
        const engine::Rect area =
            c.safeArea.value_or(engine::Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
        EXPECT_TRUE(panel.Inside({area.x, area.y, area.x + area.width, area.y + area.height})) << "on the screen";
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }
}

} // namespace
