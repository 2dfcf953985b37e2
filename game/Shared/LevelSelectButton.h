#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/Core/Utils/Callback.h"
#include "game/Shared/RizevOdererButton.h"

namespace RizevOderer::Runner {

/// One level's button on the level-selection screen: shows the level's number (from 1) and reports its
/// index when clicked. A locked level's widget is not interactable, so it cannot be clicked.
class LevelSelectButton : public RizevOdererButton {
  public:
    using IndexAction = Core::Callback<int>;

    BR_COMPONENT(LevelSelectButton)
    void Fields(engine::FieldVisitor& v) override;

    void SetData(int index, bool unlocked, IndexAction onClick);
    /// Reports the index to the callback given by SetData, then plays the click sound.
    void OnClick() override;

    int Index() const { return m_Index; }
    bool IsUnlocked() const { return m_IsUnlocked; }

    engine::Ref<engine::Text> m_Text;

  private:
    /// -1 until SetData gives it a level.
    int m_Index = -1;
    IndexAction m_OnClick;
    bool m_IsUnlocked = false;
};

} // namespace RizevOderer::Runner
