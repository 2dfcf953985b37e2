#pragma once
#include "engine/data/PersistentEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// An on/off switch: a click flips it; its graphic (a check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    BR_COMPONENT(Toggle)
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    /// Shown while on, hidden while off.
    Ref<Graphic> graphic;
    /// Called with the new state (bool) whenever it changes, except through SetIsOnWithoutNotify.
    PersistentEvent onValueChanged;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;

  private:
    void RefreshGraphic();
    bool m_IsOn = true;
};

} // namespace engine
