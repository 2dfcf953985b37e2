#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/Runner/Destroy/MeshDestroy.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

/// One part under construction. Triangles never share vertices: each one adds three new ones.
class MeshDestroy::PartMesh {
  public:
    PartMesh() = default;

    // Collected while cutting, in mesh space.
    std::vector<engine::Vector3> _Verticies;
    std::vector<engine::Vector3> _Normals;
    std::vector<std::vector<int>> _Triangles;
    std::vector<engine::Vector2> _UVs;

    // Finished arrays (FillArrays, or the source mesh for the first part).
    std::vector<engine::Vector3> Vertices;
    std::vector<engine::Vector3> Normals;
    std::vector<std::vector<int>> Triangles;
    std::vector<engine::Vector2> UV;

    /// The object MakeGameobject built for this part.
    engine::Ref<engine::GameObject> GameObject;
    /// The part's box in mesh space. It starts as the empty box at the origin and only grows, so while
    /// cutting it also holds the origin; MakeGameobject replaces it with the new mesh's own box.
    engine::Bounds Bounds;

    /// The first part: the whole mesh's arrays, one index list per sub-mesh, and its box.
    static PartMesh FromMesh(const engine::Mesh& mesh);
    /// Why the finished arrays cannot be cut (mismatched lengths, indices out of range, an incomplete
    /// triangle), or empty when they can.
    std::string Problem() const;

    void AddTriangle(int submesh, engine::Vector3 vert1, engine::Vector3 vert2, engine::Vector3 vert3,
                     engine::Vector3 normal1, engine::Vector3 normal2, engine::Vector3 normal3, engine::Vector2 uv1,
                     engine::Vector2 uv2, engine::Vector2 uv3);
    /// Moves the collected lists into the finished arrays (the lists are left empty).
    void FillArrays();
    /// Sizes the lists for about this many triangles, so that cutting does not reallocate as it goes.
    void Reserve(size_t triangles, size_t subMeshes);
    /// A new mesh with the finished arrays, one sub-mesh per index list, and its bounds computed.
    std::shared_ptr<engine::Mesh> ToMesh(const std::string& name) const;
    /// Builds the part's object from the source component: same name, world placement and local scale,
    /// a copy of its renderer's materials, the new mesh, a convex collider, a body and a MeshDestroy
    /// with the source's settings.
    void MakeGameobject(MeshDestroy& original);
};
