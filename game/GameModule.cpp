#include "game/GameModule.h"

#include "engine/data/TypeRegistry.h"
#include "game/Content/RegisterContentTypes.h"
#include "game/Core/RegisterCoreTypes.h"
#include "game/Runner/Destroy/RegisterDestroyTypes.h"
#include "game/Runner/Lanzador/RegisterLanzadorTypes.h"
#include "game/Runner/Menu/RegisterMenuTypes.h"
#include "game/Runner/RegisterRunnerTypes.h"
#include "game/Shared/RegisterSharedTypes.h"
#include "game/Shared/UI/RegisterSharedUiTypes.h"

// Each folder registers its own classes beside them; this is the one list of those folders.

void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    RegisterContentTypes(registry);
    RegisterCoreTypes(registry);
    RegisterRunnerTypes(registry);
    RegisterDestroyTypes(registry);
    RegisterLanzadorTypes(registry);
    RegisterMenuTypes(registry);
    RegisterSharedTypes(registry);
    RegisterSharedUiTypes(registry);
}
