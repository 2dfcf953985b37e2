/*
 * Maintains a mesh's index lists and the bounds and normals derived from its vertices. All
 * sub-meshes index the same vertex arrays, and changes made through SetTriangles,
 * RecalculateNormals or Clear raise the version.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int subMesh) {
    if (subMesh < 0) return;
    // Setting sub-mesh 2 on an empty mesh also creates empty lists 0 and 1.
    if (static_cast<size_t>(subMesh) >= m_SubMeshes.size()) m_SubMeshes.resize(static_cast<size_t>(subMesh) + 1);
    m_SubMeshes[static_cast<size_t>(subMesh)] = std::move(triangles);
    Touch();
}

// Indices need no offset when joined, since the lists share one vertex array.
std::vector<uint32_t> Mesh::AllTriangles() const {
    std::vector<uint32_t> out;
    for (auto& s : m_SubMeshes)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : m_SubMeshes)
        n += s.size() / 3;
    return n;
}

void Mesh::RecalculateBounds() {
    // An empty mesh gets default bounds, as there is no first vertex to start from.
    if (vertices.empty()) {
        m_Bounds = Bounds();
        return;
    }
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    m_Bounds.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3());
    for (auto& s : m_SubMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // Triangles that point past the vertex array add nothing.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise winding seen from the front, as in a left-handed world.
            Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product keeps its length, twice the triangle's area, so larger faces weigh
            // more in the average.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals)
        n = n.Normalized();
    Touch();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    boneIndices.clear();
    boneWeights.clear();
    m_SubMeshes.clear();
    m_Bounds = Bounds();
    Touch();
}

} // namespace engine
