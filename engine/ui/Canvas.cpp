/*
 * Sizes and scales a canvas's rect to the screen and works out whether the canvas is a root.
 * Refresh chooses by render mode: a root overlay canvas goes through FitToScreen, which takes its
 * scale from ScaleFor, while a canvas switched to world space after a fit is reset once. The root
 * answer is cached against the transform's parent stamp, so Awake and OnDestroy clear that cache
 * below this canvas when it comes or goes. Enabling and disabling keep the UI system's list up to
 * date.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<RenderMode>::Get() {
    return {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
}

std::vector<std::pair<std::string, int>> EnumNames<ScreenMatchMode>::Get() {
    return {{"MatchWidthOrHeight", 0}, {"Expand", 1}};
}

void Canvas::Fields(FieldVisitor& v) {
    BR_FIELD(v, renderMode);
    BR_FIELD(v, referenceResolution);
    BR_FIELD(v, screenMatchMode);
    BR_FIELD(v, matchWidthOrHeight);
    BR_FIELD(v, sortingOrder);
    BR_FIELD(v, faceCamera);
    BR_FIELD(v, minScreenWidth);
    BR_FIELD(v, maxScreenWidth);
}

void Canvas::Awake() {
    ForgetRootsBelow();
    // Called for its effect: the object has a RectTransform before Refresh needs one.
    rectTransform();
    Refresh(Screen::width(), Screen::height());
}

void Canvas::OnEnable() {
    if (World* w = World::Current())
        if (UiSystem* ui = w->GetSystem<UiSystem>()) ui->Track(*this);
}

void Canvas::OnDisable() {
    if (World* w = World::Current())
        if (UiSystem* ui = w->GetSystem<UiSystem>()) ui->Untrack(*this);
}

void Canvas::OnDestroy() {
    // A whole tree that goes takes the canvases below with it.
    if (!gameObject().destroyPending()) ForgetRootsBelow();
}

void Canvas::ForgetRootsBelow() {
    for (Canvas* c : GetComponentsInChildren<Canvas>(true))
        c->m_RootCheckedAt = 0;
}

RectTransform& Canvas::rectTransform() { return gameObject().UseTransform<RectTransform>(); }

bool Canvas::isRootCanvas() const {
    uint64_t stamp = transform().parentStamp();
    // The stamp stands for the chain of parents, so the walk upwards is repeated only after a
    // change. 0 is reserved for "not found yet".
    if (stamp != m_RootCheckedAt) {
        Transform* p = transform().parent();
        // The search starts at the parent, otherwise the canvas would find itself and never be a
        // root.
        m_IsRoot = !p || !p->gameObject().GetComponentInParent<Canvas>(true);
        m_RootCheckedAt = stamp;
    }
    return m_IsRoot;
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return transform().lossyScale().x;
    return m_ScaleFactor;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float m = Mathf::Clamp01(std::isnan(match) ? 0.0f : match);
    // Ratios become powers of two, so doubling one side and halving the other cancel out: 2160 x
    // 960 against 1080 x 1920 gives 1 and -1, and a match of 0.5 returns 1, where a plain average
    // of 2 and 0.5 would return 1.25.
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    if (mode == ScreenMatchMode::MatchWidthOrHeight) return ScaleFor(screen, reference, match);
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // The smaller ratio wins, so neither side overflows: 1920 x 1080 against 1080 x 1920 gives
    // min(1.78, 0.5625) = 0.5625.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::SizeBoundFactor(float drawnWidth, float screenSide) const {
    // Written as negated comparisons so that NaN also ends here with a factor of 1.
    if (!(drawnWidth > 0.0f) || !(screenSide > 0.0f)) return 1.0f;
    float fraction = drawnWidth / screenSide;
    // With a maximum of 0.4, a rect 600 pixels wide on a 1000 pixel side has fraction 0.6 and gets
    // 0.667, which draws it 400 wide. The maximum is tested first.
    if (maxScreenWidth > 0.0f && fraction > maxScreenWidth) return maxScreenWidth / fraction;
    if (minScreenWidth > 0.0f && fraction < minScreenWidth) return minScreenWidth / fraction;
    return 1.0f;
}

void Canvas::Refresh(int screenWidth, int screenHeight) {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        if (isRootCanvas()) FitToScreen(screenWidth, screenHeight);
        return;
    }
    // Only a canvas that was fitted is reset, so one that began in world space keeps its own
    // anchors and pivot.
    if (!m_Fitted) return;
    // Made a world canvas after being fitted to the screen (code that sets the mode after creation).
    m_Fitted = false;
    RectTransform& rt = rectTransform();
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    // A scale that differs from the fitted one was set by other code and is kept.
    if (rt.localScale() == Vector3{m_ScaleFactor, m_ScaleFactor, 1.0f}) rt.SetLocalScale(Vector3::One());
}

void Canvas::FitToScreen(int width, int height) {
    m_Fitted = true;
    // A 540 x 960 screen with the default reference gives 0.5: the rect becomes 1080 x 1920 units,
    // and the local scale of 0.5 turns that back into screen pixels.
    m_ScaleFactor = ScaleFor({static_cast<float>(width), static_cast<float>(height)}, referenceResolution,
                             screenMatchMode, matchWidthOrHeight);
    RectTransform& rt = rectTransform();
    // Pivot and anchors at the lower left with the canvas at the origin: world units become screen pixels.
    Vector2 size{width / m_ScaleFactor, height / m_ScaleFactor};
    // Refresh may come here every frame, so each setter runs only when its value would change.
    if (!(rt.anchorMin() == Vector2{}) || !(rt.anchorMax() == Vector2{})) {
        rt.SetAnchorMin({});
        rt.SetAnchorMax({});
    }
    if (!(rt.pivot() == Vector2{})) rt.SetPivot({});
    if (!(rt.sizeDelta() == size)) rt.SetSizeDelta(size);
    if (!(rt.anchoredPosition() == Vector2{})) rt.SetAnchoredPosition({});
    Vector3 scale{m_ScaleFactor, m_ScaleFactor, 1.0f};
    if (!(rt.localScale() == scale)) rt.SetLocalScale(scale);
    if (!(rt.localRotation() == Quaternion::Identity())) rt.SetLocalRotation(Quaternion::Identity());
}

Rect Canvas::pixelRect() {
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Rect r = rectTransform().rect();
    float s = scaleFactor();
    return {0, 0, r.width * s, r.height * s};
}

} // namespace engine
