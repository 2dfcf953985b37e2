#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>

namespace RizevOderer::Core {

/// Runs routines for plain objects (the state machine, its states, the scene controller) on one hidden
/// host object, "Coroutines", made on first use; it survives scene loads, so a level unload never cuts a
/// routine of the flow short. Whoever starts a routine here stops it before the object it belongs to goes.
class Coroutines {
  public:
    /// Runs `routine` at once up to its first wait; an empty handle without a world.
    static engine::RoutineHandle StartCoroutine(engine::Routine routine, std::string name = {});
    /// Like StartCoroutine, but only on the host that exists already (an empty handle without one): for
    /// what a destructor starts, which must not make a host while the world is being torn down.
    static engine::RoutineHandle StartCoroutineOnLiveHost(engine::Routine routine, std::string name = {});
    /// Stops the routine behind `handle`, if it runs, and clears the handle.
    static void StopCoroutine(engine::RoutineHandle& handle);
    /// Stops every routine on the host and destroys it (at the end of the frame); the next start makes a
    /// new one. For leaving the flow whose routines these are.
    static void FreeHost();

  private:
    class CoroutineHelper : public engine::Component {
      public:
        BR_COMPONENT(CoroutineHelper)
    };
    static CoroutineHelper* Instance();
    static CoroutineHelper* LiveHost();

    static inline engine::Ref<CoroutineHelper> s_Instance;
};

} // namespace RizevOderer::Core
