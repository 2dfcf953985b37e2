/*
 * Enters the flow's twelve screen and view components into the type registry it is handed, one
 * call per type and nothing else. It keeps no state, so the registry is the only thing it changes.
 */
#include "game/Shared/UI/RegisterSharedUiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/Shared/UI/GameoverScreen.h"
#include "game/Shared/UI/Hud.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "game/Shared/UI/LevelSelectionScreen.h"
#include "game/Shared/UI/MainMenu.h"
#include "game/Shared/UI/PauseMenu.h"
#include "game/Shared/UI/PausedView.h"
#include "game/Shared/UI/PlayingView.h"
#include "game/Shared/UI/ScreenGallery.h"
#include "game/Shared/UI/SettingsMenu.h"
#include "game/Shared/UI/ShopView.h"
#include "game/Shared/UI/SplashScreen.h"

void RegisterSharedUiTypes(engine::TypeRegistry& registry) {
    using namespace RizevOderer::Runner;
    // The using directive above reaches only the Runner types at the end of the list; those from
    // Core and Gameplay are spelled out in full.
    registry.RegisterComponent<RizevOderer::Core::PlayingView>();
    registry.RegisterComponent<RizevOderer::Core::PausedView>();
    registry.RegisterComponent<RizevOderer::Gameplay::SplashScreen>();
    registry.RegisterComponent<RizevOderer::Gameplay::Hud>();
    registry.RegisterComponent<RizevOderer::Gameplay::LevelSelectionScreen>();
    // A plain component rather than a view: it drives the views from its own update.
    registry.RegisterComponent<RizevOderer::Gameplay::ScreenGallery>();
    registry.RegisterComponent<MainMenu>();
    registry.RegisterComponent<SettingsMenu>();
    registry.RegisterComponent<ShopView>();
    registry.RegisterComponent<PauseMenu>();
    registry.RegisterComponent<GameoverScreen>();
    registry.RegisterComponent<LevelCompleteScreen>();
}
