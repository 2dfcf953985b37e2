#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeAreaFitter::Awake() { Fit(); }

// The safe area changes with the window (a resize, a rotation); comparing keeps a still screen free.
void SafeAreaFitter::LateUpdate() { Fit(); }

void SafeAreaFitter::Fit() {
    RectTransform& rt = gameObject().UseTransform<RectTransform>();
    auto* parent = dynamic_cast<RectTransform*>(rt.parent());
    if (!parent) return;
    auto corners = parent->worldCorners();
    Rect pr(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    Rect safe = Screen::safeArea();
    if (safe == m_FittedTo && pr == m_ParentWas) return;
    m_FittedTo = safe;
    m_ParentWas = pr;
    // A parent of no size leaves nothing to fit into (and nothing to divide by).
    if (!(pr.width > 0.0f) || !(pr.height > 0.0f)) return;
    Vector2 amin{Mathf::Clamp01((safe.x - pr.x) / pr.width), Mathf::Clamp01((safe.y - pr.y) / pr.height)};
    Vector2 amax{Mathf::Clamp01((safe.xMax() - pr.x) / pr.width), Mathf::Clamp01((safe.yMax() - pr.y) / pr.height)};
    rt.SetAnchorMin(amin);
    rt.SetAnchorMax(amax);
}

} // namespace engine
