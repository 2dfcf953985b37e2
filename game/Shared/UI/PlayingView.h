#pragma once
#include "game/Shared/UI/EventButtonView.h"

namespace RizevOderer::Core {

/// The screen shown while the flow plays; its button pauses.
class PlayingView : public EventButtonView {
  public:
    BR_COMPONENT(PlayingView)
};

} // namespace RizevOderer::Core
