#include "game/Shared/RizevOdererButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/Shared/AudioManager.h"

#include <algorithm>

namespace RizevOderer::Runner {

void RizevOdererButton::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Button);
    BR_FIELD(v, m_ButtonSound);
}

void RizevOdererButton::AddListener(Action handler) { m_Action.push_back(std::move(handler)); }

void RizevOdererButton::RemoveListener(const Action& handler) {
    auto last = std::find(m_Action.rbegin(), m_Action.rend(), handler);
    if (last != m_Action.rend()) m_Action.erase(std::next(last).base());
}

void RizevOdererButton::OnEnable() {
    if (!m_Button) {
        engine::Log::Error("RizevOdererButton on '" + gameObject().name() + "': m_Button is not set");
        return;
    }
    m_ListenedButton = m_Button;
    m_ClickListener = m_Button->onClick.AddListener([this] { OnClick(); });
}

void RizevOdererButton::OnDisable() {
    if (m_ClickListener && m_ListenedButton) m_ListenedButton->onClick.RemoveListener(m_ClickListener);
    m_ClickListener = 0;
    m_ListenedButton.Reset();
}

void RizevOdererButton::OnClick() {
    // A listener may remove itself or others while the list runs (a click that hides its own view), so
    // the list is walked as it was when the click came.
    std::vector<Action> actions = m_Action;
    for (const Action& action : actions)
        action();
    PlayButtonSound();
}

void RizevOdererButton::PlayButtonSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(m_ButtonSound);
}

} // namespace RizevOderer::Runner
