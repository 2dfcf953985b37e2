/*
 * Tells the shared TypeRegistry which render components and assets exist. Components are
 * registered by type alone, while assets also pass a name string. The abstract Renderer base has
 * no entry of its own; its concrete subclasses are listed instead.
 */
#include "engine/render/RenderModule.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<Camera>();
    r.RegisterComponent<Light>();
    r.RegisterComponent<MeshFilter>();
    r.RegisterComponent<MeshRenderer>();
    r.RegisterComponent<LineRenderer>();
    // The string is passed separately from the C++ type, so renaming the class does not change it.
    r.RegisterAsset<Material>("Material");
    r.RegisterComponent<SkinnedMeshRenderer>();
    r.RegisterComponent<Animator>();
    r.RegisterComponent<ParticleSystem>();
    r.RegisterAsset<ProceduralMesh>("ProceduralMesh");
    r.RegisterAsset<AnimatorController>("AnimatorController");
}

} // namespace engine
