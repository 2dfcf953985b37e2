/*
 * Tells the type registry which menu components exist and which of their methods can be called by
 * name.
 */
#include "game/Runner/Menu/RegisterMenuTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/Runner/Menu/FirstLoad.h"
#include "game/Runner/Menu/HowToCard.h"
#include "game/Runner/Menu/MenuManagement.h"
#include "game/Runner/Menu/StartupKit.h"

void RegisterMenuTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<FirstLoad>();
    // StartupKit finds this method through the registry by its name; without the entry it logs
    // that nothing answers, and FirstLoad never loads the menu.
    BR_METHOD(registry, FirstLoad, OnVantorixReady);
    registry.RegisterComponent<StartupKit>();
    registry.RegisterComponent<HowToCard>();
    registry.RegisterComponent<MenuManagement>();
    BR_METHOD(registry, MenuManagement, StartGame);
    BR_METHOD(registry, MenuManagement, PlayCampaign);
    BR_METHOD(registry, MenuManagement, OpenSettings);
    BR_METHOD(registry, MenuManagement, CloseSettings);
    BR_METHOD(registry, MenuManagement, ToggleMusic);
    BR_METHOD(registry, MenuManagement, ToggleSound);
}
