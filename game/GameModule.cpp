#include "game/GameModule.h"

#include "engine/data/TypeRegistry.h"
#include "game/Runner/Destroy/MeshDestroy.h"

void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<MeshDestroy>("MeshDestroy");
    registry.RegisterMethod<MeshDestroy>("DestroyMesh", &MeshDestroy::DestroyMesh);
}
