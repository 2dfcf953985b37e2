#pragma once
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/UI/View.h"
#include "game/Shared/LevelSelectButton.h"
#include "game/Shared/RizevOdererButton.h"

#include <memory>
#include <vector>

namespace RizevOderer::Gameplay {

/// The level grid: one button per level of the sequence manager, made at the first update; the levels up
/// to the stored progress are unlocked. A level button or quick play (the furthest unlocked level) points
/// the flow at that level and then raises the next-level event; back raises the back event. With
/// `m_ButtonsPerPage` above 0 the grid shows that many buttons at a time (the others are switched off, so
/// nothing can be tapped where they would lie) and the previous and next page buttons turn the pages;
/// each showing opens on the page of the furthest unlocked level.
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
    /// Shows page `page` (clamped to the pages there are) of the level buttons.
    void ShowPage(int page);
    int Page() const { return m_Page; }
    /// 1 without paging or without levels.
    int PageCount() const;

    const std::vector<engine::Ref<Runner::LevelSelectButton>>& Buttons() const { return m_Buttons; }

    engine::Ref<Runner::RizevOdererButton> m_QuickPlayButton;
    engine::Ref<Runner::RizevOdererButton> m_BackButton;
    std::shared_ptr<engine::Template> m_LevelButtonPrefab;
    engine::Ref<engine::RectTransform> m_LevelButtonsRoot;
    std::shared_ptr<Core::AbstractGameEvent> m_NextLevelEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_BackEvent;
    /// Level buttons a page shows; 0 shows them all at once.
    int m_ButtonsPerPage = 0;
    engine::Ref<Runner::RizevOdererButton> m_PreviousPageButton;
    engine::Ref<Runner::RizevOdererButton> m_NextPageButton;
    /// Optional: "page / pages".
    engine::Ref<engine::Text> m_PageText;

    static constexpr const char* k_NotInitializedError = "Button is not initialized";

  private:
    void OnQuickPlayButtonClicked();
    void OnBackButtonClicked();
    void OnPreviousPageClicked();
    void OnNextPageClicked();
    bool Pages() const { return m_ButtonsPerPage > 0; }
    /// The stored progress clamped into the level list; -1 without levels.
    int UnlockedLevel() const;
    /// The page that shows level `level` (page 0 for none).
    int PageOf(int level) const;
    int LevelCount() const;

    std::vector<engine::Ref<Runner::LevelSelectButton>> m_Buttons;
    int m_Page = 0;
};

} // namespace RizevOderer::Gameplay
