#include "engine/data/DataModule.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterDataTypes() {
    // Buttons and toggles in data often switch objects on and off.
    BR_METHOD(TypeRegistry::Instance(), GameObject, SetActive);
}

} // namespace engine
