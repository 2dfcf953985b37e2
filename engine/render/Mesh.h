#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Triangle mesh data: positions, normals, one UV set, and sub-meshes with their own index lists.
/// The GPU copy is refreshed lazily after any change (see version()).
class Mesh : public Object {
  public:
    Mesh() = default;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    /// Optional per-vertex bone indices and weights (skinned figures): 4 per vertex.
    std::vector<uint8_t> boneIndices;
    std::vector<float> boneWeights;

    int subMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    void SetSubMeshCount(int n) {
        m_SubMeshes.resize(n < 0 ? 0 : static_cast<size_t>(n));
        Touch();
    }
    /// Triangles of one sub-mesh: three vertex indices each.
    const std::vector<uint32_t>& GetTriangles(int subMesh) const {
        return m_SubMeshes.at(static_cast<size_t>(subMesh));
    }
    void SetTriangles(std::vector<uint32_t> triangles, int subMesh);
    /// All sub-meshes' triangles, in sub-mesh order.
    std::vector<uint32_t> AllTriangles() const;
    size_t triangleCount() const;

    const Bounds& bounds() const { return m_Bounds; }
    void SetBounds(const Bounds& b) { m_Bounds = b; }
    void RecalculateBounds();
    /// Flat-shaded look comes from split vertices; this averages normals over shared vertices.
    void RecalculateNormals();
    void Clear();

    /// Call after editing the vertex arrays directly.
    void Touch() { ++m_Version; }
    uint64_t version() const { return m_Version; }

  private:
    std::vector<std::vector<uint32_t>> m_SubMeshes;
    Bounds m_Bounds;
    uint64_t m_Version = 1;
};

} // namespace engine
