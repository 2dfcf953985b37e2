/*
 * Keeps a lock object in step with a level button and shows a timed hint when the locked button is
 * tapped. The tap stores an end time in unscaled seconds; the late update takes the hint down at
 * that time, or sooner if the level opens. Start and disable hide it too, so no hint is left over.
 */
#include "game/Shared/LockedLevelHint.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "game/Shared/LevelSelectButton.h"

namespace RizevOderer::Runner {

void LockedLevelHint::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Button);
    BR_FIELD(v, m_Lock);
    BR_FIELD(v, m_Hint);
    BR_FIELD(v, m_HintText);
    BR_FIELD(v, m_ShowSeconds);
}

// The index from 0 equals the number from 1 of the level before: index 3 is level 4, so the text
// names level 3.
std::string LockedLevelHint::HintText(int index) { return "win level " + std::to_string(index) + " to open"; }

void LockedLevelHint::Start() {
    if (!m_Button)
        engine::Log::Error("LockedLevelHint on '" + gameObject().name() + "': m_Button is not set; no lock shows");
    HideHint();
}

bool LockedLevelHint::Locked() const {
    // A button without data yet is no level and shows no lock.
    return m_Button && m_Button->Index() >= 0 && !m_Button->IsUnlocked();
}

void LockedLevelHint::LateUpdate() {
    // Read every frame: the screen gives its buttons their data when shown, after this component woke.
    bool locked = Locked();
    if (m_Lock && m_Lock->activeSelf() != locked) m_Lock->SetActive(locked);
    if (HintShown() && (!locked || !(engine::World::Current()->unscaledTime() < m_HintUntil))) HideHint();
}

void LockedLevelHint::OnDisable() { HideHint(); }

void LockedLevelHint::OnPointerClick(engine::PointerEventData&) {
    if (!Locked()) return;
    if (m_HintText) m_HintText->SetText(HintText(m_Button->Index()));
    if (m_Hint) m_Hint->SetActive(true);
    // Another tap restarts the wait: with 2 seconds, a tap at 10.0 keeps the hint until the first
    // late update at 12.0 or later.
    m_HintUntil = engine::World::Current()->unscaledTime() + m_ShowSeconds;
}

void LockedLevelHint::HideHint() {
    if (m_Hint && m_Hint->activeSelf()) m_Hint->SetActive(false);
    m_HintUntil = -1.0;
}

} // namespace RizevOderer::Runner
