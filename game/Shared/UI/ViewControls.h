#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Shared/RizevOdererButton.h"

#include <memory>
#include <string>

namespace RizevOderer::Runner {

/// What the screens do with their controls: a handler added to a button when the screen is shown and
/// taken off when it is hidden (a fresh callback bound to the same method each time), and an event raised
/// by a click. A control or event missing from the scene data is an error line naming the screen and the
/// field, and the rest of the screen works.
class ViewControls {
  public:
    template <class T>
    static void Listen(const engine::Ref<RizevOdererButton>& button, T* view, void (T::*handler)(), const char* field) {
        if (!button) {
            Missing(*view, field);
            return;
        }
        button->AddListener(RizevOdererButton::Action::Bind(view, handler));
    }
    template <class T>
    static void StopListening(const engine::Ref<RizevOdererButton>& button, T* view, void (T::*handler)()) {
        if (button) button->RemoveListener(RizevOdererButton::Action::Bind(view, handler));
    }
    static void Raise(const std::shared_ptr<Core::AbstractGameEvent>& event, const engine::Component& view,
                      const char* field) {
        if (event)
            event->Raise();
        else
            Missing(view, field);
    }
    /// The click sound, for handlers that play it themselves.
    static void PlayClick();
    static void Missing(const engine::Component& view, const char* field) {
        engine::Log::Error(std::string(view.TypeName()) + " on '" + view.gameObject().name() + "': " + field +
                           " is not set");
    }
};

} // namespace RizevOderer::Runner
