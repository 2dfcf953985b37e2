/*
 * Picks the mesh and bone matrices for a figure and queues one draw per submesh that has a
 * material. The mesh is settled on first need by sharedMesh, which Awake, bounds and Submit all go
 * through, so their order does not matter. Submit takes the palette from the Animator, or builds
 * one from a default pose.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Animator.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/HumanoidPose.h"
#include "engine/render/HumanoidSkeleton.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"

#include <array>
#include <cmath>

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    BR_PROPERTY(v, m_SharedMesh);
}

void SkinnedMeshRenderer::Awake() { sharedMesh(); }

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::sharedMesh() const {
    // The flag is set even if the mesh ends up null, so the choice is made once.
    if (m_SharedMesh || m_MeshChosen) return m_SharedMesh;
    m_MeshChosen = true;
    // One standard figure per world, shared through the asset registry, so that every figure
    // draws from the same GPU buffers.
    AssetRegistry* registry = AssetRegistry::Current();
    // No file stands behind this key, so Load is called only when the registry already holds it.
    // Otherwise the figure is built here and added for the next renderer.
    if (registry && registry->IsLoaded(k_StandardFigureKey)) m_SharedMesh = registry->Load<Mesh>(k_StandardFigureKey);
    if (!m_SharedMesh) {
        m_SharedMesh = HumanoidFigure::BuildMesh();
        if (registry) registry->Add(k_StandardFigureKey, m_SharedMesh);
    }
    return m_SharedMesh;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_SharedMesh = std::move(mesh);
    m_MeshChosen = true;
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (m_HasLocalBounds) return m_LocalBounds;
    const auto& mesh = sharedMesh();
    return mesh ? mesh->bounds() : Bounds();
}

Animator* SkinnedMeshRenderer::animator() {
    // Only a found Animator is kept; while there is none, every call searches again, so one added
    // later is picked up.
    if (!m_Animator) m_Animator = Ref<Animator>(GetComponentInParent<Animator>(true));
    return m_Animator.Get();
}

Bounds SkinnedMeshRenderer::bounds() const {
    const glm::mat4& m = transform().localToWorldMatrix();
    const Bounds local = localBounds();
    Vector3 c = local.center, e = local.extents;
    glm::vec4 wc = m * glm::vec4(c.x, c.y, c.z, 1.0f);
    // Extents of a transformed box: sum of the absolute axis columns scaled by the local extents.
    Vector3 we;
    // glm indexes by column, then row. A quarter turn about y takes extents (1, 2, 3) to (3, 2,
    // 1); without the absolute values, negative entries would shrink the box.
    for (int r = 0; r < 3; ++r)
        we[r] = std::fabs(m[0][r]) * e.x + std::fabs(m[1][r]) * e.y + std::fabs(m[2][r]) * e.z;
    Bounds b;
    b.center = {wc.x, wc.y, wc.z};
    b.extents = we;
    return b;
}

void SkinnedMeshRenderer::Submit(RenderQueue& queue) {
    // The sharedMesh call also fills m_SharedMesh, which the loop below uses directly.
    if (!sharedMesh() || sharedMaterials().empty()) return;
    std::span<const glm::mat4> palette;
    // Palette may be a view into this array, so it has to live until the loop ends.
    std::array<glm::mat4, k_HumanoidBoneCount> bind;
    if (Animator* a = animator()) {
        palette = a->bonePalette();
    } else {
        HumanoidSkeleton::Palette(HumanoidPose{}, bind);
        palette = bind;
    }
    const glm::mat4& world = transform().localToWorldMatrix();
    bool first = true;
    uint32_t offset = 0;
    const auto count = static_cast<uint32_t>(palette.size());
    for (int i = 0; i < m_SharedMesh->subMeshCount(); ++i) {
        const Material* material = MaterialFor(i);
        if (!material) continue;
        // The first submesh drawn hands over the palette and gets its offset; later ones reuse
        // that offset. A flag is used rather than i == 0 because submesh 0 may have no material.
        if (first) {
            offset = queue.AddSkinnedMesh(*m_SharedMesh, i, *material, world, palette, castShadows);
            first = false;
        } else {
            queue.AddSkinnedMesh(*m_SharedMesh, i, *material, world, offset, count, castShadows);
        }
    }
}

} // namespace engine
