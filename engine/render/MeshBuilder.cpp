/*
 * Gathers shapes into shared vertex arrays and one triangle list per sub-mesh, then moves them
 * into a Mesh. The current transform, skin and sub-mesh are state that applies to whatever is
 * added next, so set them before adding a shape. Spheres, capsules and cylinder sides are all
 * profiles passed to AddLathe, and every shape ends in AddVertex and AddTriangle.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// At least one list exists, so the default sub-mesh 0 is valid from the start.
MeshBuilder::MeshBuilder(int subMeshCount) : m_Triangles(static_cast<size_t>(std::max(1, subMeshCount))) {}

void MeshBuilder::SetSubMesh(int subMesh) {
    m_SubMesh = std::max(0, subMesh);
    if (static_cast<size_t>(m_SubMesh) >= m_Triangles.size()) m_Triangles.resize(static_cast<size_t>(m_SubMesh) + 1);
}

void MeshBuilder::SetTransform(const glm::mat4& m) {
    m_Transform = m;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. The
    // matrix must be invertible, so no axis may be scaled to zero.
    m_NormalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
}

void MeshBuilder::ResetTransform() { SetTransform(glm::mat4(1.0f)); }

void MeshBuilder::SetSkin(const Skin& skin) {
    m_Skinned = true;
    m_Skin = skin;
    // Vertices added before the first skin keep bone 0 at full weight.
    m_BoneIndices.resize(m_Positions.size() * 4, 0);
    // On later calls the arrays already have this size, and the loop leaves vertices with non-zero
    // weights as they are.
    m_BoneWeights.resize(m_Positions.size() * 4, 0.0f);
    for (size_t i = 0; i < m_Positions.size(); ++i)
        if (m_BoneWeights[i * 4] + m_BoneWeights[i * 4 + 1] + m_BoneWeights[i * 4 + 2] + m_BoneWeights[i * 4 + 3] ==
            0.0f)
            m_BoneWeights[i * 4] = 1.0f;
}

uint32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv) {
    glm::vec4 p = m_Transform * glm::vec4(position.x, position.y, position.z, 1.0f);
    glm::vec3 n = m_NormalMatrix * glm::vec3(normal.x, normal.y, normal.z);
    m_Positions.push_back({p.x, p.y, p.z});
    // Scaling changes a normal's length, so it is made unit length again.
    m_Normals.push_back(Vector3{n.x, n.y, n.z}.Normalized());
    m_Uvs.push_back(uv);
    if (m_Skinned) {
        m_BoneIndices.insert(m_BoneIndices.end(), m_Skin.bones.begin(), m_Skin.bones.end());
        m_BoneWeights.insert(m_BoneWeights.end(), m_Skin.weights.begin(), m_Skin.weights.end());
    }
    return static_cast<uint32_t>(m_Positions.size() - 1);
}

void MeshBuilder::SetVertexSkin(uint32_t vertex, const Skin& skin) {
    // The bone arrays are filled only after SetSkin, so without a skin there is nothing to
    // override.
    if (!m_Skinned || vertex >= m_Positions.size()) return;
    for (size_t k = 0; k < 4; ++k) {
        m_BoneIndices[vertex * 4 + k] = skin.bones[k];
        m_BoneWeights[vertex * 4 + k] = skin.weights[k];
    }
}

// The mirror test uses the transform in force now, so it should still be the one the three
// vertices were added with.
void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    auto& list = m_Triangles[static_cast<size_t>(m_SubMesh)];
    // A mirroring transform turns the winding inside out; swap to keep faces outward.
    if (glm::determinant(glm::mat3(m_Transform)) < 0.0f) std::swap(b, c);
    list.insert(list.end(), {a, b, c});
}

void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// Every face gets its own four vertices, 24 in all, so normals stay flat and edges sharp.
void MeshBuilder::AddBox(Vector3 size) {
    Vector3 h = size * 0.5f;
    // For each face: outward normal n and in-plane axes u, v with Cross(v, u) = n.
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // For size (2, 4, 6), h is (1, 2, 3). The +x face then has c = (1, 0, 0), u = (0, 0, 3)
        // and v = (0, 2, 0), so p0 is (1, -2, -3) and p2 is (1, 2, 3).
        Vector3 c = Vector3::Scale(f.n, h), u = Vector3::Scale(f.u, h), v = Vector3::Scale(f.v, h);
        uint32_t p0 = AddVertex(c - u - v, f.n, {0, 0});
        uint32_t p1 = AddVertex(c - u + v, f.n, {0, 1});
        uint32_t p2 = AddVertex(c + u + v, f.n, {1, 1});
        uint32_t p3 = AddVertex(c + u - v, f.n, {1, 0});
        AddQuad(p0, p1, p2, p3);
    }
}

void MeshBuilder::AddLathe(std::span<const ProfilePoint> profile, int segments) {
    // One ring alone has no surface to span.
    if (profile.size() < 2) return;
    segments = std::max(3, segments);
    const uint32_t columns = static_cast<uint32_t>(segments) + 1; // seam column repeated for the texture
    const uint32_t first = static_cast<uint32_t>(m_Positions.size());
    for (const ProfilePoint& p : profile)
        for (uint32_t j = 0; j < columns; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments);
            // Angle 0 lies on +z and grows towards +x; the winding of the triangles below relies
            // on that direction.
            float a = u * 2.0f * Mathf::PI;
            float s = std::sin(a), c = std::cos(a);
            AddVertex({p.radius * s, p.y, p.radius * c}, {p.normalRadial * s, p.normalY, p.normalRadial * c}, {u, p.v});
        }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        bool upperPole = profile[i].radius <= 0.0f;
        bool lowerPole = profile[i + 1].radius <= 0.0f;
        // Two neighbouring points on the axis enclose no area.
        if (upperPole && lowerPole) continue;
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // Vertices are stored ring by ring. With 8 segments there are 9 columns, so i = 1, j =
            // 2 gives up0 = first + 11 and lo0 = first + 20.
            uint32_t up0 = first + static_cast<uint32_t>(i) * columns + j, up1 = up0 + 1;
            uint32_t lo0 = up0 + columns, lo1 = lo0 + 1;
            // Profiles run from top to bottom; at a pole one of the two triangles collapses.
            if (!lowerPole) AddTriangle(up0, lo0, lo1);
            if (!upperPole) AddTriangle(up0, lo1, up1);
        }
    }
}

void MeshBuilder::AddDisc(float radius, float y, bool up, int segments) {
    segments = std::max(3, segments);
    Vector3 n{0, up ? 1.0f : -1.0f, 0};
    uint32_t centre = AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t firstRim = static_cast<uint32_t>(m_Positions.size());
    for (int j = 0; j < segments; ++j) {
        float a = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        float s = std::sin(a), c = std::cos(a);
        AddVertex({radius * s, y, radius * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    for (int j = 0; j < segments; ++j) {
        uint32_t a = firstRim + static_cast<uint32_t>(j);
        // The rim has no repeated seam vertex, so the last segment wraps back to the first: with 8
        // segments, j = 7 joins rim vertices 7 and 0.
        uint32_t b = firstRim + static_cast<uint32_t>((j + 1) % segments);
        if (up)
            AddTriangle(centre, a, b);
        else
            AddTriangle(centre, b, a);
    }
}

void MeshBuilder::AddSphere(float radius, int segments, int rings) {
    rings = std::max(2, rings);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(rings);
        float lat = Mathf::PI * (0.5f - t);
        // A float cosine at the poles is not exactly zero. AddLathe recognises a pole by a radius
        // of zero or less, so it is set outright.
        float c = k == 0 || k == rings ? 0.0f : std::cos(lat);
        float s = std::sin(lat);
        profile.push_back({radius * c, radius * s, c, s, 1.0f - t});
    }
    AddLathe(profile, segments);
}

void MeshBuilder::AddCapsule(float radius, float height, int segments, int capRings) {
    capRings = std::max(1, capRings);
    // A height below twice the radius leaves no straight part, and the shape becomes a sphere.
    // Radius 0.5 and height 2 give half = 0.5, with the cap centres at y = 0.5 and -0.5.
    float half = std::max(0.0f, height * 0.5f - radius);
    float total = 2.0f * half + Mathf::PI * radius;
    std::vector<ProfilePoint> profile;
    auto add = [&](float lat, float centreY) {
        // Snaps the radius to zero within a small tolerance of either pole, so that AddLathe drops
        // the collapsed triangles there.
        float c = std::fabs(std::fabs(lat) - Mathf::PI * 0.5f) < 1e-6f ? 0.0f : std::cos(lat);
        float s = std::sin(lat);
        float y = centreY + radius * s;
        profile.push_back({radius * c, y, c, s, total > 0.0f ? (y + half + radius) / total : 0.0f});
    };
    // The top cap runs from the pole down to its equator and the bottom cap from its equator to
    // the pole, keeping the top-to-bottom order AddLathe needs. With capRings = 4 that makes 10
    // rings, or 9 without a straight part.
    for (int k = 0; k <= capRings; ++k)
        add(Mathf::PI * 0.5f * (1.0f - static_cast<float>(k) / static_cast<float>(capRings)), half);
    // Without a straight middle the two equator rings coincide; keep one.
    for (int k = half > 0.0f ? 0 : 1; k <= capRings; ++k)
        add(-Mathf::PI * 0.5f * static_cast<float>(k) / static_cast<float>(capRings), -half);
    AddLathe(profile, segments);
}

void MeshBuilder::AddCylinder(float radius, float height, int segments) {
    float h = height * 0.5f;
    // Both rings have horizontal normals. The discs add their own rim vertices with vertical
    // normals, so the edge between side and cap stays hard.
    const ProfilePoint side[2] = {{radius, h, 1, 0, 1}, {radius, -h, 1, 0, 0}};
    AddLathe(side, segments);
    AddDisc(radius, h, true, segments);
    AddDisc(radius, -h, false, segments);
}

// Leaves the builder empty and ready for reuse, with the transform, skin and current sub-mesh back
// at their defaults. Only the inner triangle lists are moved out, so m_Triangles keeps its size
// and the new builder gets the same number of sub-meshes.
std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = std::move(m_Positions);
    mesh->normals = std::move(m_Normals);
    mesh->uv = std::move(m_Uvs);
    if (m_Skinned) {
        mesh->boneIndices = std::move(m_BoneIndices);
        mesh->boneWeights = std::move(m_BoneWeights);
    }
    // Sizing the list first keeps sub-meshes that received no triangles, so indices match those
    // given to SetSubMesh.
    mesh->SetSubMeshCount(static_cast<int>(m_Triangles.size()));
    for (size_t i = 0; i < m_Triangles.size(); ++i)
        mesh->SetTriangles(std::move(m_Triangles[i]), static_cast<int>(i));
    mesh->RecalculateBounds();
    *this = MeshBuilder(static_cast<int>(m_Triangles.size()));
    return mesh;
}

} // namespace engine
