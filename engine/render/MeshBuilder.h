#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Mesh;

/// Collects vertices and per-sub-mesh triangles, then hands them over as a Mesh.
/// Triangles are wound so that Cross(b - a, c - a) points out of the surface (clockwise seen from
/// the front in the engine's left-handed world).
class MeshBuilder {
  public:
    /// One point of a lathe profile: distance from the axis, height, and the outward 2D normal
    /// (radial, vertical) of the surface there.
    struct ProfilePoint {
        float radius = 0.0f;
        float y = 0.0f;
        float normalRadial = 1.0f;
        float normalY = 0.0f;
        /// Texture v at this point.
        float v = 0.0f;
    };

    /// Up to four bones and their weights for the vertices added next.
    struct Skin {
        std::array<uint8_t, 4> bones{0, 0, 0, 0};
        std::array<float, 4> weights{1.0f, 0.0f, 0.0f, 0.0f};
    };

    explicit MeshBuilder(int subMeshCount = 1);

    /// Later triangles go to this sub-mesh.
    void SetSubMesh(int subMesh);
    /// Later vertices are placed by this matrix (normals by its inverse transpose).
    void SetTransform(const glm::mat4& m);
    void ResetTransform();
    /// Later vertices carry bone data; without a skin the mesh has no bone arrays.
    void SetSkin(const Skin& skin);

    uint32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv);
    /// Overrides the skin of an already added vertex (for blends that vary per vertex).
    void SetVertexSkin(uint32_t vertex, const Skin& skin);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Two triangles a-b-c and a-c-d.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    /// A closed box centred on the origin, one flat face per side.
    void AddBox(Vector3 size);
    /// A surface of revolution about +y; `segments` around. The first and last profile points may
    /// lie on the axis (poles); a profile of one ring pair makes a tube.
    void AddLathe(std::span<const ProfilePoint> profile, int segments);
    /// A flat disc facing `up` (true: +y, false: -y) at height y.
    void AddDisc(float radius, float y, bool up, int segments);
    /// Sphere of `radius` centred on the origin, `segments` around and `rings` from pole to pole.
    void AddSphere(float radius, int segments, int rings);
    /// Capsule along y centred on the origin: total `height` (at least 2 × radius).
    void AddCapsule(float radius, float height, int segments, int capRings);
    /// Closed cylinder along y centred on the origin.
    void AddCylinder(float radius, float height, int segments);

    size_t vertexCount() const { return m_Positions.size(); }
    /// Placed position of an added vertex.
    Vector3 position(uint32_t vertex) const { return m_Positions.at(vertex); }
    /// Moves the collected data into a new mesh with recomputed bounds.
    std::shared_ptr<Mesh> Build();

  private:
    std::vector<Vector3> m_Positions;
    std::vector<Vector3> m_Normals;
    std::vector<Vector2> m_Uvs;
    std::vector<uint8_t> m_BoneIndices;
    std::vector<float> m_BoneWeights;
    std::vector<std::vector<uint32_t>> m_Triangles;
    int m_SubMesh = 0;
    glm::mat4 m_Transform{1.0f};
    glm::mat3 m_NormalMatrix{1.0f};
    bool m_Skinned = false;
    Skin m_Skin;
};

} // namespace engine
