#pragma once
#include "engine/core/Ref.h"
#include "engine/data/PersistentEvent.h"
#include "engine/ui/Button.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/UI/View.h"

#include <memory>

namespace RizevOderer::Core {

/// A view whose button raises an event while the view is shown: the handler is added when the view is
/// shown and removed when it is hidden.
class EventButtonView : public View {
  public:
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::Button> m_Button;
    std::shared_ptr<AbstractGameEvent> m_Event;

  protected:
    EventButtonView() = default;

  private:
    engine::PersistentEvent::ListenerId m_ClickListener = 0;
};

} // namespace RizevOderer::Core
