#pragma once
#include "game/Core/UI/View.h"

namespace RizevOderer::Gameplay {

/// The card shown while the game starts; it has no behaviour of its own.
class SplashScreen : public Core::View {
  public:
    BR_COMPONENT(SplashScreen)
};

} // namespace RizevOderer::Gameplay
