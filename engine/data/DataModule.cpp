#include "engine/data/DataModule.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterDataTypes() {
    // Buttons and toggles in data often switch objects on and off.
    TypeRegistry::Instance().RegisterMethod<GameObject, bool>("SetActive", &GameObject::SetActive);
}

} // namespace engine
