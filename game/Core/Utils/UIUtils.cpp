/*
 * Turns the screen's safe area into anchor fractions of a canvas, so that a rectangle follows that
 * area whatever the canvas's pixel size.
 */
#include "game/Core/Utils/UIUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace RizevOderer::Core {

void UIUtils::ResizeToSafeArea(engine::RectTransform* rectTransform, engine::Canvas* canvas) {
    if (!rectTransform) {
        engine::Log::Error("Value cannot be null. (Parameter 'rectTransform')");
        return;
    }
    if (!canvas) {
        engine::Log::Error("Value cannot be null. (Parameter 'canvas')");
        return;
    }
    engine::Rect safe = engine::Screen::safeArea();
    engine::Rect pixels = canvas->pixelRect();
    // A canvas of no size has no fractions to give.
    if (!(pixels.width > 0.0f) || !(pixels.height > 0.0f)) return;
    // For a 1920 pixel wide canvas, a safe area from x 100 that is 1720 wide gives anchors of
    // about 0.052 and 0.948.
    rectTransform->SetAnchorMin({safe.x / pixels.width, safe.y / pixels.height});
    rectTransform->SetAnchorMax({(safe.x + safe.width) / pixels.width, (safe.y + safe.height) / pixels.height});
}

} // namespace RizevOderer::Core
