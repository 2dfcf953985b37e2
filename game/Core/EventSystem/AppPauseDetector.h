#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"

#include <memory>

namespace RizevOderer::Core {

/// Turns the application's focus and pause notifications into m_PauseEvent: losing focus and being
/// paused raise it (each on its own); regaining focus and resuming only clear IsPaused.
class AppPauseDetector : public engine::Component {
  public:
    BR_COMPONENT(AppPauseDetector)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    /// True while the application is unfocused or paused (as last notified).
    bool IsPaused() const { return m_IsPaused; }
    /// The latest detector woken and not destroyed, or null; never searched for or created. Gameplay that
    /// starts reads it, since a pause raised while nothing listened (a level loading) is not heard again.
    static AppPauseDetector* Registered() { return s_Instance.Get(); }

    std::shared_ptr<AbstractGameEvent> m_PauseEvent;

  private:
    void RaisePause();

    bool m_IsPaused = false;
    static engine::Ref<AppPauseDetector> s_Instance;
};

} // namespace RizevOderer::Core
