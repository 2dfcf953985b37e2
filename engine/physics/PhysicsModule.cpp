/*
 * Enters the physics components, two Rigidbody methods and the layer settings asset in the one
 * shared type registry.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerCollisionSettings.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<Rigidbody>();
    r.RegisterComponent<BoxCollider>();
    r.RegisterComponent<SphereCollider>();
    r.RegisterComponent<CapsuleCollider>();
    r.RegisterComponent<MeshCollider>();
    BR_METHOD(r, Rigidbody, WakeUp);
    BR_METHOD(r, Rigidbody, Sleep);
    // Unlike the components, the asset type is registered under an explicit name, the one its JSON
    // gives as "type".
    r.RegisterAsset<LayerCollisionSettings>("LayerCollisionSettings");
}

} // namespace engine
