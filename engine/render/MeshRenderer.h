#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

/// Draws the mesh of the MeshFilter on the same object, one material per sub-mesh (sub-meshes beyond
/// the material list reuse the last material).
class MeshRenderer : public Renderer {
  public:
    BR_COMPONENT(MeshRenderer)

    /// The mesh's bounds moved into the world; a zero box at the object's position without a mesh.
    Bounds bounds() const override;
    void Submit(RenderQueue& queue) override;

  private:
    const Mesh* FilterMesh() const;
};

} // namespace engine
