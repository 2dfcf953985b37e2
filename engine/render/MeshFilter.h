#pragma once
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class Mesh;

/// Holds the mesh that a MeshRenderer (or a mesh collider) on the same object uses.
class MeshFilter : public Component {
  public:
    BR_COMPONENT(MeshFilter)

    std::shared_ptr<Mesh> sharedMesh;
    /// The mesh; shared with other filters that use the same one.
    const std::shared_ptr<Mesh>& mesh() const { return sharedMesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }

    void Fields(FieldVisitor& v) override;
};

} // namespace engine
