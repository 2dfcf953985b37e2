#include "engine/render/RenderModule.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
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
    r.RegisterComponent<Camera>("Camera");
    r.RegisterComponent<Light>("Light");
    r.RegisterComponent<MeshFilter>("MeshFilter");
    r.RegisterComponent<MeshRenderer>("MeshRenderer");
    r.RegisterComponent<LineRenderer>("LineRenderer");
    r.RegisterAsset<Material>("Material");
    r.RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.RegisterComponent<Animator>("Animator");
    r.RegisterComponent<ParticleSystem>("ParticleSystem");
    r.RegisterAsset<ProceduralMesh>("ProceduralMesh");
}

} // namespace engine
