#pragma once

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

namespace RizevOderer::Core {

/// Helpers for the interface's layout.
class UIUtils {
  public:
    /// Anchors `rectTransform` to the screen's safe area, as fractions of the canvas's pixel rectangle;
    /// its offsets stay. Without a rectangle or canvas: an error line; a canvas of no size: nothing.
    static void ResizeToSafeArea(engine::RectTransform* rectTransform, engine::Canvas* canvas);
};

} // namespace RizevOderer::Core
