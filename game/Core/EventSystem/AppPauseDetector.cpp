/*
 * Both kinds of notification write the same flag, so the last one wins: regaining focus clears it
 * even if a pause came before.
 */
#include "game/Core/EventSystem/AppPauseDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"

namespace RizevOderer::Core {

void AppPauseDetector::Fields(engine::FieldVisitor& v) { BR_FIELD(v, m_PauseEvent); }

engine::Ref<AppPauseDetector> AppPauseDetector::s_Instance;

void AppPauseDetector::Awake() {
    s_Instance = this;
    // Required in scene data; said once here, and the notifications then only track IsPaused.
    if (!m_PauseEvent) engine::Log::Error("AppPauseDetector on '" + gameObject().name() + "': m_PauseEvent is not set");
}

void AppPauseDetector::OnDestroy() {
    // A newer detector may have registered itself in Awake already; it must stay registered when
    // this older one goes.
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

void AppPauseDetector::OnApplicationFocus(bool hasFocus) {
    // Set before the raise, so that listeners reading IsPaused see the new state.
    m_IsPaused = !hasFocus;
    if (!hasFocus) RaisePause();
}

void AppPauseDetector::OnApplicationPause(bool paused) {
    m_IsPaused = paused;
    if (paused) RaisePause();
}

void AppPauseDetector::RaisePause() {
    if (m_PauseEvent) m_PauseEvent->Raise();
}

} // namespace RizevOderer::Core
