#pragma once
#include "game/Shared/UI/EventButtonView.h"

namespace RizevOderer::Core {

/// The screen shown while the flow is paused; its button continues.
class PausedView : public EventButtonView {
  public:
    BR_COMPONENT(PausedView)
};

} // namespace RizevOderer::Core
