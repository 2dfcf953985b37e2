/*
 * Looks up the mesh through the MeshFilter on the same object at each call, then either moves its
 * box into the world or queues its sub-meshes for drawing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/BoundsTransform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderQueue.h"

namespace engine {

const Mesh* MeshRenderer::FilterMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = FilterMesh();
    if (!mesh) return Bounds(transform().position(), Vector3::Zero());
    return TransformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::Submit(RenderQueue& queue) {
    const Mesh* mesh = FilterMesh();
    if (!mesh) return;
    const glm::mat4& world = transform().localToWorldMatrix();
    // A sub-mesh for which MaterialFor gives null is skipped, while the others are still queued.
    for (int i = 0; i < mesh->subMeshCount(); ++i)
        if (const Material* m = MaterialFor(i)) queue.AddMesh(*mesh, i, *m, world, castShadows);
}

} // namespace engine
