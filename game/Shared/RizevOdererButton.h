#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/PersistentEvent.h"
#include "engine/ui/Button.h"
#include "game/Core/Utils/Callback.h"
#include "game/Shared/SoundID.h"

#include <vector>

namespace RizevOderer::Runner {

/// The flow's button: listens to its widget's click, calls its listeners in the order added, then plays
/// its click sound.
class RizevOdererButton : public engine::Component {
  public:
    using Action = Core::Callback<>;

    BR_COMPONENT(RizevOdererButton)
    void Fields(engine::FieldVisitor& v) override;

    /// Appends `handler`; the same handler may be added more than once.
    void AddListener(Action handler);
    /// Removes the last entry equal to `handler` (same object, same method); nothing when absent.
    void RemoveListener(const Action& handler);
    /// How many listeners are registered.
    size_t ListenerCount() const { return m_Action.size(); }

    void OnEnable() override;
    void OnDisable() override;
    /// Calls every listener, then plays the click sound.
    virtual void OnClick();

    engine::Ref<engine::Button> m_Button;
    SoundID m_ButtonSound = SoundID::ButtonSound;

  protected:
    void PlayButtonSound();

  private:
    std::vector<Action> m_Action;
    engine::PersistentEvent::ListenerId m_ClickListener = 0;
    /// The widget the click listener was added to, so it comes off the same one.
    engine::Ref<engine::Button> m_ListenedButton;
};

} // namespace RizevOderer::Runner
