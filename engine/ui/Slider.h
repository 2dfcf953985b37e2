#pragma once
#include "engine/data/FieldVisitor.h"
#include "engine/data/PersistentEvent.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <> struct EnumNames<SliderDirection> { static std::vector<std::pair<std::string, int>> Get(); };

/// A value between a minimum and a maximum, shown by a fill rect and a handle, set by pressing and
/// dragging along it.
class Slider : public Selectable, public IDragHandler {
  public:
    BR_COMPONENT(Slider)
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    SliderDirection direction = SliderDirection::LeftToRight;
    /// Stretched from the start to the value (its anchors are set).
    Ref<RectTransform> fillRect;
    /// Placed at the value (its anchors are set).
    Ref<RectTransform> handleRect;
    /// Called with the new value (float) whenever it changes, except through SetValueWithoutNotify.
    PersistentEvent onValueChanged;

    float minValue() const { return m_MinValue; }
    float maxValue() const { return m_MaxValue; }
    bool wholeNumbers() const { return m_WholeNumbers; }
    /// Changing the range or rounding re-clamps the value, notifying when that changes it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    /// Always within the range (and whole when asked), however it was set.
    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    /// Whether a pointer is holding it.
    bool dragging() const { return m_Dragging; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void Apply(float v, float old, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 0.0f;
    bool m_Dragging = false;
};

} // namespace engine
