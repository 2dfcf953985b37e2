#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/Runner/Destroy/Plane.h"

#include <vector>

/// Shatters its object: cuts the mesh with random planes, caps every cut, turns each part into a free
/// physics body carrying its own MeshDestroy, pushes the parts and removes the object. Does nothing by
/// itself; scene data binds DestroyMesh where it is wanted.
class MeshDestroy : public engine::Component {
  public:
    class PartMesh;

    MeshDestroy();
    ~MeshDestroy() override;
    BR_COMPONENT(MeshDestroy)
    void Fields(engine::FieldVisitor& v) override;

    /// Cuts the object into 2^CutCascades parts and destroys it at the end of the frame. A mesh that
    /// cannot be cut (missing, or arrays that do not match) is reported and the object is left whole.
    void DestroyMesh();

    /// The piece of `original` on one side of the plane (the positive side when `left`), capped.
    /// `original` must be whole (an empty PartMesh::Problem()); DestroyMesh checks the source mesh.
    PartMesh GenerateMesh(const PartMesh& original, const Plane& plane, bool left);
    /// Adds one cut segment to the cap of `subMesh`: a fan around the first cut point, facing along `normal`.
    void AddEdge(int subMesh, PartMesh& partMesh, engine::Vector3 normal, engine::Vector3 vertex1,
                 engine::Vector3 vertex2, engine::Vector2 uv1, engine::Vector2 uv2);

    /// Scratch state of one GenerateMesh call: whether the current sub-mesh's cap has its hub yet.
    bool edgeSet = false;
    /// The hub of the current cap fan and its texture coordinate.
    engine::Vector3 edgeVertex;
    engine::Vector2 edgeUV;
    /// Orients each cap triangle.
    Plane edgePlane;

    /// The object ends in 2^CutCascades parts.
    int CutCascades = 1;
    /// Strength of the push each part gets from the parts' box centre.
    float ExplodeForce = 0.0f;

    /// Larger values are clamped to this with an error-log line: every cascade doubles the parts, so a
    /// stray large value would stall the game for good.
    static constexpr int k_MaxCutCascades = 10;
};
