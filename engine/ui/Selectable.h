#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

/// Base of the widgets a pointer works: an interactable flag and a tinted look for normal, pressed and
/// disabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    /// Also while a level is being edited, like every part of the interface.
    bool RunsInEditMode() const override { return true; }
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;
    void LateUpdate() override { RefreshTint(); }

    bool interactable() const { return m_Interactable; }
    /// A widget that is not interactable ignores presses and clicks, but still catches them.
    void SetInteractable(bool v);
    /// Held down by a pointer that is still over it.
    bool pressed() const { return m_Pressed && m_PointerInside; }

    /// The graphic tinted by state; the first graphic on the object when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.75f, 0.75f, 0.78f, 1.0f};
    Color disabledColor{0.75f, 0.75f, 0.75f, 0.5f};

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    /// The UI system tells the widget whether the pointer that holds it is over it.
    void SetPointerInside(bool inside) {
        m_PointerInside = inside;
        RefreshTint();
    }

  protected:
    bool IsUsable() const { return isActiveAndEnabled() && m_Interactable; }
    void RefreshTint();

  private:
    bool m_Interactable = true;
    bool m_Pressed = false;
    bool m_PointerInside = false;
};

} // namespace engine
