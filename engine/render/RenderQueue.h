#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Mesh;
class Material;

/// One sub-mesh of a mesh placed in the world. With bones, the mesh is skinned on the GPU.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    glm::mat4 world{1.0f};
    /// Offset and count into RenderQueue::bones(); boneCount 0 for a static mesh.
    uint32_t boneOffset = 0;
    uint32_t boneCount = 0;
    bool castShadows = true;
};

/// A camera-facing square in the world.
struct BillboardParticle {
    Vector3 position;
    /// Full width in world units.
    float size = 1.0f;
    Color color = Color::White();
    /// Degrees, counter-clockwise as seen by the camera.
    float rotation = 0.0f;
};

/// A run of particles drawn with one material (null: a soft round dot).
struct ParticleDraw {
    const Material* material = nullptr;
    /// Offset and count into RenderQueue::particles().
    uint32_t first = 0;
    uint32_t count = 0;
    /// Adds light instead of covering (sparkles, fire); otherwise alpha blended (smoke).
    bool additive = false;
};

/// How a polyline looks: width and colour taper from start to end; dashes optional.
struct LineStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// World length of one dash plus its gap; 0 draws a solid line.
    float dashLength = 0.0f;
    /// Soft edges that fade out across the width (a glow).
    bool softEdges = true;
};

/// A world-space polyline drawn as a camera-facing strip.
struct LineDraw {
    const Material* material = nullptr;
    /// Offset and count into RenderQueue::linePoints().
    uint32_t first = 0;
    uint32_t count = 0;
    LineStyle style;
};

/// Everything renderers hand over for one frame. The renderer system fills it (Renderer::Submit on each
/// visible renderer) and draws it within the same call, so the plain pointers in the items never
/// outlive the objects they name.
class RenderQueue {
  public:
    /// A static sub-mesh. Null mesh or material, or a sub-mesh out of range, is skipped.
    void AddMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& world,
                 bool castShadows = true);
    /// A skinned sub-mesh. `bones[i]` maps a bind-pose vertex (mesh space) to its posed place
    /// (mesh space), i.e. bone pose times inverse bind pose; `world` then places the mesh.
    /// Uses the mesh's boneIndices / boneWeights (4 per vertex). Returns the palette offset so that
    /// further sub-meshes of the same figure can share it via AddSkinnedMesh(..., offset, count).
    uint32_t AddSkinnedMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& world,
                            std::span<const glm::mat4> bones, bool castShadows = true);
    void AddSkinnedMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& world,
                        uint32_t boneOffset, uint32_t boneCount, bool castShadows = true);
    /// Particles in world space; copied.
    void AddParticles(std::span<const BillboardParticle> particles, const Material* material, bool additive);
    /// Points in world space; copied. Fewer than two points draw nothing.
    void AddLine(std::span<const Vector3> points, const LineStyle& style, const Material* material = nullptr);

    void Clear();

    const std::vector<MeshDraw>& meshes() const { return m_Meshes; }
    const std::vector<glm::mat4>& bones() const { return m_Bones; }
    const std::vector<ParticleDraw>& particleDraws() const { return m_ParticleDraws; }
    const std::vector<BillboardParticle>& particles() const { return m_Particles; }
    const std::vector<LineDraw>& lines() const { return m_Lines; }
    const std::vector<Vector3>& linePoints() const { return m_LinePoints; }

  private:
    std::vector<MeshDraw> m_Meshes;
    std::vector<glm::mat4> m_Bones;
    std::vector<ParticleDraw> m_ParticleDraws;
    std::vector<BillboardParticle> m_Particles;
    std::vector<LineDraw> m_Lines;
    std::vector<Vector3> m_LinePoints;
};

} // namespace engine
