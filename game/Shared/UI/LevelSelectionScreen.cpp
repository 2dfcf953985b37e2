/*
 * Makes one button per campaign level, spreads the buttons over pages and starts the chosen level.
 * Start creates the buttons once, and each OnEnable refreshes their locks from the save and opens
 * the page of the newest open level. A level button and quick play both end in OnClick, which
 * first points the sequence manager at the level and then raises the event that moves the flow. A
 * button's position in m_Buttons is its level index, and locking, paging and clicks depend on
 * that.
 */
#include "game/Shared/UI/LevelSelectionScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "game/Runner/SaveManager.h"
#include "game/Shared/SequenceManager.h"
#include "game/Shared/UI/ViewControls.h"

#include <algorithm>

namespace RizevOderer::Gameplay {

using Runner::LevelSelectButton;
using Runner::SaveManager;
using Runner::ViewControls;

void LevelSelectionScreen::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_QuickPlayButton);
    BR_FIELD(v, m_BackButton);
    BR_FIELD(v, m_LevelButtonPrefab);
    BR_FIELD(v, m_LevelButtonsRoot);
    BR_FIELD(v, m_NextLevelEvent);
    BR_FIELD(v, m_BackEvent);
    BR_FIELD_IN(v, m_ButtonsPerPage, 0, 1000);
    BR_FIELD(v, m_PreviousPageButton);
    BR_FIELD(v, m_NextPageButton);
    BR_FIELD(v, m_PageText);
}

void LevelSelectionScreen::Start() {
    SequenceManager* sequence = SequenceManager::Instance();
    if (!sequence) return;
    if (!m_LevelButtonPrefab || !m_LevelButtonsRoot) {
        if (!sequence->Levels().empty())
            ViewControls::Missing(*this, !m_LevelButtonPrefab ? "m_LevelButtonPrefab" : "m_LevelButtonsRoot");
        return;
    }
    for (size_t i = 0; i < sequence->Levels().size(); ++i) {
        engine::GameObject* made = engine::Instantiate(m_LevelButtonPrefab, m_LevelButtonsRoot.Get());
        if (!made) {
            engine::Log::Error("LevelSelectionScreen on '" + gameObject().name() +
                               "': the level button template could not be made");
            // The buttons made so far are kept and still get their data and page below.
            break;
        }
        auto* button = made->GetComponent<LevelSelectButton>();
        if (!button) {
            engine::Log::Error("LevelSelectionScreen on '" + gameObject().name() +
                               "': the level button template has no LevelSelectButton");
            // The instance is already under the buttons' root, so it is removed rather than left
            // there as a dead entry.
            engine::Object::Destroy(made);
            break;
        }
        m_Buttons.emplace_back(button);
    }
    // OnEnable's own refresh does nothing while m_Buttons is empty, so buttons made just now get
    // their data and page here.
    ResetButtonData();
    ShowPage(PageOf(UnlockedLevel()));
}

void LevelSelectionScreen::OnEnable() {
    ResetButtonData();
    // The next level to play is on the page the screen opens on.
    if (!m_Buttons.empty()) ShowPage(PageOf(UnlockedLevel()));
    ViewControls::Listen(m_QuickPlayButton, this, &LevelSelectionScreen::OnQuickPlayButtonClicked, "m_QuickPlayButton");
    ViewControls::Listen(m_BackButton, this, &LevelSelectionScreen::OnBackButtonClicked, "m_BackButton");
    if (Pages()) {
        ViewControls::Listen(m_PreviousPageButton, this, &LevelSelectionScreen::OnPreviousPageClicked,
                             "m_PreviousPageButton");
        ViewControls::Listen(m_NextPageButton, this, &LevelSelectionScreen::OnNextPageClicked, "m_NextPageButton");
    }
}

void LevelSelectionScreen::OnDisable() {
    ViewControls::StopListening(m_QuickPlayButton, this, &LevelSelectionScreen::OnQuickPlayButtonClicked);
    ViewControls::StopListening(m_BackButton, this, &LevelSelectionScreen::OnBackButtonClicked);
    ViewControls::StopListening(m_PreviousPageButton, this, &LevelSelectionScreen::OnPreviousPageClicked);
    ViewControls::StopListening(m_NextPageButton, this, &LevelSelectionScreen::OnNextPageClicked);
}

// Rounds up: 12 buttons at 5 per page give (12 + 4) / 5 = 3 pages. The result is at least 1, which
// keeps the upper bound of the clamp in ShowPage from dropping below 0.
int LevelSelectionScreen::PageCount() const {
    const int count = static_cast<int>(m_Buttons.size());
    if (!Pages() || count == 0) return 1;
    return (count + m_ButtonsPerPage - 1) / m_ButtonsPerPage;
}

// At 5 per page, level 7 is on page 1, counted from 0. The -1 that UnlockedLevel gives without
// levels maps to page 0, and the division is reached only while Pages() holds.
int LevelSelectionScreen::PageOf(int level) const { return Pages() && level > 0 ? level / m_ButtonsPerPage : 0; }

// Clamps the page itself, so the previous and next handlers can pass m_Page - 1 or + 1 unchecked.
// Without paging every button is shown.
void LevelSelectionScreen::ShowPage(int page) {
    const int pages = PageCount();
    m_Page = std::clamp(page, 0, pages - 1);
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        if (LevelSelectButton* button = m_Buttons[i].Get()) {
            const int index = static_cast<int>(i);
            const bool shown = !Pages() || index / m_ButtonsPerPage == m_Page;
            if (button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
        }
    if (!Pages()) return;
    // A page button with nowhere to go is switched off, not just greyed: a tap there finds nothing.
    if (m_PreviousPageButton) m_PreviousPageButton->gameObject().SetActive(m_Page > 0);
    if (m_NextPageButton) m_NextPageButton->gameObject().SetActive(m_Page < pages - 1);
    // Pages count from 0 inside and from 1 on the label: m_Page 1 of 3 reads "2 / 3", and a single
    // page leaves it blank.
    if (m_PageText)
        m_PageText->SetText(pages > 1 ? std::to_string(m_Page + 1) + " / " + std::to_string(pages) : std::string());
}

void LevelSelectionScreen::OnPreviousPageClicked() { ShowPage(m_Page - 1); }

void LevelSelectionScreen::OnNextPageClicked() { ShowPage(m_Page + 1); }

// The buttons hold callbacks bound to this screen. Any that still exist get an empty one, with
// index and lock state kept, so a later click does not call into a destroyed object.
void LevelSelectionScreen::OnDestroy() {
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        if (LevelSelectButton* button = m_Buttons[i].Get())
            button->SetData(button->Index(), button->IsUnlocked(), LevelSelectButton::IndexAction());
}

// Unlocks up to and including the progress: a value of 2 opens levels 0, 1 and 2. A value of -1
// locks them all.
void LevelSelectionScreen::ResetButtonData() {
    if (m_Buttons.empty()) return;
    const int progress = UnlockedLevel();
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        if (LevelSelectButton* button = m_Buttons[i].Get())
            button->SetData(static_cast<int>(i), static_cast<int>(i) <= progress,
                            LevelSelectButton::IndexAction::Bind(this, &LevelSelectionScreen::OnClick));
}

void LevelSelectionScreen::OnClick(int startingIndex) {
    if (startingIndex < 0) {
        engine::Log::Error(k_NotInitializedError);
        return;
    }
    SequenceManager* sequence = SequenceManager::Instance();
    if (!sequence) return;
    // The level-select state's continue link must point at the chosen level before the event moves it.
    sequence->SetStartingLevel(startingIndex);
    ViewControls::Raise(m_NextLevelEvent, *this, "m_NextLevelEvent");
}

// Plays the newest open level through the same path as a click on its button.
void LevelSelectionScreen::OnQuickPlayButtonClicked() {
    const int level = UnlockedLevel();
    if (level < 0) {
        engine::Log::Error("LevelSelectionScreen on '" + gameObject().name() + "': there is no level to play");
        return;
    }
    OnClick(level);
}

void LevelSelectionScreen::OnBackButtonClicked() { ViewControls::Raise(m_BackEvent, *this, "m_BackEvent"); }

int LevelSelectionScreen::LevelCount() const {
    SequenceManager* sequence = SequenceManager::Instance();
    return sequence ? static_cast<int>(sequence->Levels().size()) : 0;
}

// Returns -1 when there are no levels, which callers treat as nothing to play; the early return
// also keeps the clamp's upper bound from falling below 0. With three levels, a stored 9 gives 2.
int LevelSelectionScreen::UnlockedLevel() const {
    const int count = LevelCount();
    if (count == 0) return -1;
    SaveManager* save = SaveManager::Instance();
    if (!save) {
        engine::Log::Error("LevelSelectionScreen on '" + gameObject().name() +
                           "': there is no save manager; only the first level is open");
        return 0;
    }
    // Progress stored by a longer level list opens every level of this one, and no more.
    return std::clamp(save->LevelProgress(), 0, count - 1);
}

} // namespace RizevOderer::Gameplay
