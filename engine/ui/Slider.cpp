/*
 * Keeps a number within a range and moves a fill and a handle to match. A press or drag becomes a
 * 0..1 position along the track, then a value, and goes through SetValue to Apply, which clamps,
 * stores, redraws and notifies. Changes to the range or rounding end in Apply too. Fields can load
 * a raw value outside the range, so reads go through value(), which clamps again.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<SliderDirection>::Get() {
    return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
}

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    BR_FIELD(v, direction);
    BR_FIELD(v, fillRect);
    BR_FIELD(v, handleRect);
    BR_PROPERTY(v, m_MinValue);
    BR_PROPERTY(v, m_MaxValue);
    BR_PROPERTY(v, m_WholeNumbers);
    BR_PROPERTY(v, m_Value);
    BR_FIELD(v, onValueChanged);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

// NaN becomes the minimum, as it would pass through comparisons unordered. The bounds are sorted
// first, so a range running from 10 down to 0 still clamps between 0 and 10. Halves round away
// from zero: 2.5 gives 3.
float Slider::Clamp(float v) const {
    if (std::isnan(v)) v = m_MinValue;
    float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (m_WholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return Clamp(m_Value); }

void Slider::Set(float v, bool notify) { Apply(v, value(), notify); }

// The value is stored before listeners run, so one that reads value() sees the new number. No call
// is made when the clamped result equals old.
void Slider::Apply(float v, float old, bool notify) {
    float nv = Clamp(v);
    m_Value = nv;
    UpdateVisuals();
    if (notify && nv != old) onValueChanged.Invoke(nv);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// The value before the change is what a listener saw, so compare against it, not the re-clamped one.
void Slider::SetMinValue(float v) {
    float old = value();
    m_MinValue = v;
    // With a value of 0.2 and a minimum raised to 0.5, old is 0.2 and the clamped value 0.5, so
    // listeners hear 0.5.
    Apply(m_Value, old, true);
}
void Slider::SetMaxValue(float v) {
    float old = value();
    m_MaxValue = v;
    Apply(m_Value, old, true);
}
void Slider::SetWholeNumbers(bool v) {
    float old = value();
    m_WholeNumbers = v;
    Apply(m_Value, old, true);
}

// An empty range gives 0 instead of dividing by zero. A descending range works because both
// differences change sign: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
float Slider::normalizedValue() const {
    if (m_MaxValue == m_MinValue) return 0.0f;
    return Mathf::Clamp01((value() - m_MinValue) / (m_MaxValue - m_MinValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(m_MinValue + (m_MaxValue - m_MinValue) * Mathf::Clamp01(t)); }

// Only the anchors on the sliding axis change; the other axis keeps what the scene gave it. At t =
// 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, and the handle sits at 0.3 or 0.7.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    auto along = [axis](Vector2 v, float x) {
        if (axis == 0)
            v.x = x;
        else
            v.y = x;
        return v;
    };
    if (RectTransform* f = fillRect.Get()) {
        Vector2 mn = along(f->anchorMin(), reverse ? 1.0f - t : 0.0f);
        Vector2 mx = along(f->anchorMax(), reverse ? 1.0f : t);
        // This runs every LateUpdate, so anchors that already match are left alone.
        if (!(mn == f->anchorMin())) f->SetAnchorMin(mn);
        if (!(mx == f->anchorMax())) f->SetAnchorMax(mx);
    }
    if (RectTransform* h = handleRect.Get()) {
        float at = reverse ? 1.0f - t : t;
        Vector2 mn = along(h->anchorMin(), at), mx = along(h->anchorMax(), at);
        if (!(mn == h->anchorMin())) h->SetAnchorMin(mn);
        if (!(mx == h->anchorMax())) h->SetAnchorMax(mx);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // Measured along the area the fill (or handle) moves in; the slider's own rect without one.
    RectTransform* area = nullptr;
    if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area)
        if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area) area = dynamic_cast<RectTransform*>(&transform());
    if (!area) return;
    Vector3 local = area->InverseTransformPoint({screen.x, screen.y, 0.0f});
    Rect r = area->rect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float size = horizontal ? r.width : r.height;
    if (size <= 0) return;
    // The rect's corner is subtracted because local coordinates start at the pivot: with a width
    // of 200 and a centred pivot, r.x is -100, so local.x = 50 gives 0.75.
    float t = horizontal ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsUsable()) return;
    // OnDrag needs this flag, so a drag whose press was ignored moves nothing. The value jumps to
    // the pressed point at once.
    m_Dragging = true;
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsUsable() || !m_Dragging) return;
    SetFromPointer(e.position);
}

void Slider::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    m_Dragging = false;
}

} // namespace engine
