#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Text.h"

#include <string>

namespace RizevOderer::Runner {

class LevelSelectButton;

/// Beside a level button: shows a lock while the level is locked, and a tap on the locked button (which
/// its widget, not interactable, ignores) shows "win level N to open" for a while, N the level before it.
class LockedLevelHint : public engine::Component, public engine::IPointerClickHandler {
  public:
    BR_COMPONENT(LockedLevelHint)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    /// The words for a locked level at `index` (from 0).
    static std::string HintText(int index);
    /// Whether the hint shows now.
    bool HintShown() const { return m_Hint && m_Hint->activeSelf(); }

    engine::Ref<LevelSelectButton> m_Button;
    engine::Ref<engine::GameObject> m_Lock;
    engine::Ref<engine::GameObject> m_Hint;
    engine::Ref<engine::Text> m_HintText;
    /// Seconds of real time the hint stays up (menus may run with the game clock stopped).
    float m_ShowSeconds = 2.0f;

  private:
    bool Locked() const;
    void HideHint();

    double m_HintUntil = -1.0;
};

} // namespace RizevOderer::Runner
