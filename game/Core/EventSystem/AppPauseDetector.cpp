#include "game/Core/EventSystem/AppPauseDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"

namespace RizevOderer::Core {

void AppPauseDetector::Fields(engine::FieldVisitor& v) { BR_FIELD(v, m_PauseEvent); }

void AppPauseDetector::Awake() {
    // Required in scene data; said once here, and the notifications then only track IsPaused.
    if (!m_PauseEvent) engine::Log::Error("AppPauseDetector on '" + gameObject().name() + "': m_PauseEvent is not set");
}

void AppPauseDetector::OnApplicationFocus(bool hasFocus) {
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
