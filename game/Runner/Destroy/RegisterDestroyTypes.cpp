/*
 * Enters the six components of the breaking code in the type registry.
 */
#include "game/Runner/Destroy/RegisterDestroyTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/Runner/Destroy/DebrisBudget.h"
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Destroy/DestructiblePlayer.h"
#include "game/Runner/Destroy/DestructibleRemote.h"
#include "game/Runner/Destroy/MeshDestroy.h"
#include "game/Runner/Destroy/ShardCopy.h"

void RegisterDestroyTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<MeshDestroy>();
    // The method needs its own entry besides the component's, because data binds DestroyMesh to
    // events and the class never calls it by itself.
    BR_METHOD(registry, MeshDestroy, DestroyMesh);
    registry.RegisterComponent<Destructible>();
    registry.RegisterComponent<DestructiblePlayer>();
    registry.RegisterComponent<DestructibleRemote>();
    registry.RegisterComponent<ShardCopy>();
    registry.RegisterComponent<DebrisBudget>();
}
