#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

class RectTransform;

/// Keeps its rect's anchors on the screen's safe area (`Screen::safeArea()`), so that what lies under it
/// stays clear of notches and rounded corners while backgrounds beside it still cover the whole screen.
/// Its parent must be a screen-aligned rect (a screen canvas, or a rect stretched over one); offsets are
/// left as the scene gave them. Put one on each layer that holds controls and text, never two on one path.
class SafeAreaFitter : public Component {
  public:
    BR_COMPONENT(SafeAreaFitter)
    /// The interface also works while a level is being edited (the editor's panel is made of it).
    bool RunsInEditMode() const override { return true; }
    void Awake() override;
    void LateUpdate() override;

    /// Sets the anchors now from the current safe area and the parent's place on the screen.
    void Fit();

  private:
    Rect m_FittedTo{-1, -1, -1, -1};
    Rect m_ParentWas{-1, -1, -1, -1};
};

} // namespace engine
