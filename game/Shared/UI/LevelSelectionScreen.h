#pragma once
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/UI/View.h"
#include "game/Shared/LevelSelectButton.h"
#include "game/Shared/RizevOdererButton.h"

#include <memory>
#include <vector>

namespace RizevOderer::Gameplay {

/// The level grid: one button per level of the sequence manager, made at the first update; the levels up
/// to the stored progress are unlocked. A level button or quick play (the furthest unlocked level) points
/// the flow at that level and then raises the next-level event; back raises the back event.
class LevelSelectionScreen : public Core::View {
  public:
    BR_COMPONENT(LevelSelectionScreen)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Takes its callback back from buttons that may outlive it (a root outside the screen).
    void OnDestroy() override;

    /// Gives every level button its index, lock and callback from the stored progress (read once).
    void ResetButtonData();
    /// Starts the level `startingIndex`; a negative index (a button never given data) is the error
    /// "Button is not initialized".
    void OnClick(int startingIndex);

    const std::vector<engine::Ref<Runner::LevelSelectButton>>& Buttons() const { return m_Buttons; }

    engine::Ref<Runner::RizevOdererButton> m_QuickPlayButton;
    engine::Ref<Runner::RizevOdererButton> m_BackButton;
    std::shared_ptr<engine::Template> m_LevelButtonPrefab;
    engine::Ref<engine::RectTransform> m_LevelButtonsRoot;
    std::shared_ptr<Core::AbstractGameEvent> m_NextLevelEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_BackEvent;

    static constexpr const char* k_NotInitializedError = "Button is not initialized";

  private:
    void OnQuickPlayButtonClicked();
    void OnBackButtonClicked();
    /// The stored progress clamped into the level list; -1 without levels.
    int UnlockedLevel() const;
    int LevelCount() const;

    std::vector<engine::Ref<Runner::LevelSelectButton>> m_Buttons;
};

} // namespace RizevOderer::Gameplay
