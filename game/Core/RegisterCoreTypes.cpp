/*
 * Enters the game-flow types in the registry: assets under a name spelled out here, components by
 * their type alone.
 */
#include "game/Core/RegisterCoreTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/Core/Data/SceneRef.h"
#include "game/Core/EventSystem/AppPauseDetector.h"
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/EventSystem/TriggerEvent.h"
#include "game/Core/UI/UIManager.h"

void RegisterCoreTypes(engine::TypeRegistry& registry) {
    using namespace RizevOderer::Core;
    registry.RegisterAsset<GameEvent>("GameEvent");
    // Level files carry this string as their "type", so changing it breaks the match.
    registry.RegisterAsset<SceneRef>("SceneRef");
    registry.RegisterComponent<TriggerEvent>();
    registry.RegisterComponent<AppPauseDetector>();
    registry.RegisterComponent<UIManager>();
}
