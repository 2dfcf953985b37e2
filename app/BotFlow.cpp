/*
 * Chooses the button to press from the type of the view the UI manager currently shows. Each
 * candidate passes through Usable, so a hidden or disabled button gives null, which the caller
 * takes as nothing to press here.
 */
#include "app/BotFlow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/Core/UI/UIManager.h"
#include "game/Shared/LevelSelectButton.h"
#include "game/Shared/RizevOdererButton.h"
#include "game/Shared/UI/GameoverScreen.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "game/Shared/UI/MainMenu.h"
#include "game/Shared/UI/PauseMenu.h"
#include "game/Shared/UI/SettingsMenu.h"
#include "game/Shared/UI/ShopView.h"

namespace app {

namespace {
using RizevOderer::Runner::RizevOdererButton;

// A button without an engine Button widget still counts as usable; only a widget that is present
// can veto it.
engine::GameObject* Usable(const engine::Ref<RizevOdererButton>& button) {
    if (!button || !button->gameObject().activeInHierarchy()) return nullptr;
    engine::Button* widget = button->m_Button.Get();
    if (widget && !widget->interactable()) return nullptr;
    return &button->gameObject();
}

/// On a screen with level buttons, the unlocked one with the highest index: the next level to play.
engine::GameObject* FurthestLevel(const RizevOderer::Core::View& view) {
    RizevOderer::Runner::LevelSelectButton* best = nullptr;
    // The strict comparison keeps the first button found when two share an index.
    for (auto* b : view.gameObject().GetComponentsInChildren<RizevOderer::Runner::LevelSelectButton>())
        if (b->IsUnlocked() && Usable(engine::Ref<RizevOdererButton>(b)) && (!best || b->Index() > best->Index()))
            best = b;
    return best ? &best->gameObject() : nullptr;
}
} // namespace

engine::GameObject* BotFlow::ButtonToPress() {
    using namespace RizevOderer::Runner;
    // The registered instance, never a search: this is asked every frame.
    auto* ui = RizevOderer::Core::UIManager::Registered();
    // An inactive manager is treated like an absent one.
    if (ui && !ui->gameObject().activeInHierarchy()) ui = nullptr;
    RizevOderer::Core::View* view = ui ? ui->CurrentView() : nullptr;
    if (!view || !view->gameObject().activeInHierarchy()) return nullptr;
    if (auto* v = dynamic_cast<MainMenu*>(view)) return Usable(v->m_StartButton);
    // Asked by content rather than by type, and ahead of the casts below, so any view holding a
    // usable unlocked level button yields that level. With none, the search goes on to the
    // remaining screen types.
    if (engine::GameObject* level = FurthestLevel(*view)) return level;
    if (auto* v = dynamic_cast<LevelCompleteScreen*>(view)) return Usable(v->m_NextButton);
    if (auto* v = dynamic_cast<GameoverScreen*>(view)) return Usable(v->m_PlayAgainButton);
    if (auto* v = dynamic_cast<PauseMenu*>(view)) return Usable(v->m_ContinueButton);
    if (auto* v = dynamic_cast<SettingsMenu*>(view)) return Usable(v->m_Button);
    if (auto* v = dynamic_cast<ShopView*>(view)) return Usable(v->m_Button);
    return nullptr;
}

} // namespace app
