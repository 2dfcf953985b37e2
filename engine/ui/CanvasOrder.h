#pragma once
#include "engine/ui/Canvas.h"

#include <vector>

namespace engine {

/// The root canvases in drawing order: world-space ones first in creation order, then screen-space
/// ones by sorting order (creation order among equals). Fed the enabled roots in creation order on
/// every use, it sorts again only when that sequence or a canvas's mode or order differs from the
/// last one, so a frame's several look-ups cost one pass over the canvases and no sort.
class CanvasOrder {
  public:
    /// Starts a new pass; then Add every enabled root canvas in creation order, then Finish.
    void Begin() { m_Count = 0; }
    void Add(Canvas& canvas);
    const std::vector<Canvas*>& Finish();
    /// The result of the last Finish.
    const std::vector<Canvas*>& sorted() const { return m_Sorted; }
    /// Where the screen-space canvases begin in sorted().
    size_t firstScreen() const { return m_FirstScreen; }
    void Clear();

  private:
    struct Key {
        Canvas* canvas = nullptr;
        RenderMode mode = RenderMode::ScreenSpaceOverlay;
        int order = 0;
        bool operator==(const Key&) const = default;
    };

    /// What the last sort was made from, in creation order.
    std::vector<Key> m_Keys;
    size_t m_Count = 0;
    bool m_Changed = true;
    std::vector<Key> m_Scratch;
    std::vector<Canvas*> m_Sorted;
    size_t m_FirstScreen = 0;
};

} // namespace engine
