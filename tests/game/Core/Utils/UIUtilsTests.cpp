/*
 * Checks that a rectangle is fitted to the screen's safe area through its anchors alone. A table
 * of screens is run in fresh worlds, each setting the screen size and safe area before the resize
 * and reading the rectangle back afterwards. A second test covers a canvas without size and null
 * arguments.
 */
#include "game/Core/Utils/UIUtils.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using RizevOderer::Core::UIUtils;

namespace {

// The safe area is x, y, width and height in pixels; min and max are the expected anchors. For the
// 1080 x 2400 screen, 80 / 2400 gives 1/30 at the bottom and (80 + 2200) / 2400 gives 0.95 at the
// top.
struct SafeCase {
    int screenW, screenH;
    engine::Rect safe;
    engine::Vector2 min, max;
};

TEST(SafeArea, AnchorsAreTheSafeAreaAsFractionsOfTheCanvasAndOffsetsStay) {
    const SafeCase cases[] = {
        {1080, 2400, {0, 80, 1080, 2200}, {0, 1.0f / 30.0f}, {1, 0.95f}},
        {540, 960, {0, 0, 540, 960}, {0, 0}, {1, 1}},
        {1000, 500, {50, 0, 900, 450}, {0.05f, 0}, {0.95f, 0.9f}},
    };
    for (const SafeCase& c : cases) {
        testing_support::TestWorld w;
        w.world.SetScreenSize(c.screenW, c.screenH);
        engine::Screen::SetSafeArea(c.safe);
        auto* canvas = w.Make("Canvas")->AddComponent<engine::Canvas>();
        auto& rect = w.Make("Layer")->UseTransform<engine::RectTransform>();
        // Uneven, non-zero offsets are set first so that a resize which cleared or swapped them
        // would show.
        rect.SetOffsetMin({4, 6});
        rect.SetOffsetMax({-8, -10});
        UIUtils::ResizeToSafeArea(&rect, canvas);
        EXPECT_FLOAT_EQ(rect.anchorMin().x, c.min.x);
        EXPECT_FLOAT_EQ(rect.anchorMin().y, c.min.y);
        EXPECT_FLOAT_EQ(rect.anchorMax().x, c.max.x);
        EXPECT_FLOAT_EQ(rect.anchorMax().y, c.max.y);
        EXPECT_EQ(rect.offsetMin(), engine::Vector2(4, 6));
        EXPECT_EQ(rect.offsetMax(), engine::Vector2(-8, -10));
    }
}

TEST(SafeArea, ACanvasOfNoSizeChangesNothingAndMissingArgumentsAreErrorLines) {
    testing_support::TestWorld w;
    auto* canvasObject = w.Make("Canvas");
    auto& canvasRect = canvasObject->UseTransform<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvasRect.SetSizeDelta({0, 0});
    auto& rect = w.Make("Layer")->UseTransform<engine::RectTransform>();
    UIUtils::ResizeToSafeArea(&rect, canvas);
    EXPECT_EQ(rect.anchorMin(), engine::Vector2(0.5f, 0.5f)) << "no division by a zero size";
    EXPECT_EQ(rect.anchorMax(), engine::Vector2(0.5f, 0.5f));
    UIUtils::ResizeToSafeArea(nullptr, canvas);
    UIUtils::ResizeToSafeArea(&rect, nullptr);
    // The list is compared whole, so it also proves that the call with the zero-sized canvas
    // logged nothing.
    EXPECT_EQ(engine::Log::Errors(), (std::vector<std::string>{"Value cannot be null. (Parameter 'rectTransform')",
                                                               "Value cannot be null. (Parameter 'canvas')"}));
}

} // namespace
