#pragma once
#include "engine/core/Component.h"

/// The start-up scene's hand-over: once the start-up kit reports ready, the main menu replaces it.
class FirstLoad : public engine::Component {
  public:
    BR_COMPONENT(FirstLoad)

    /// Called by name by the start-up kit; loads "MainMenu" in single mode.
    void OnVantorixReady();
};
