/*
 * Collects one camera's draw items in flat arrays. Bones, particles and line points go into shared
 * pools, and the draw items refer to them by offset and count rather than by pointer, so pool
 * growth cannot invalidate them. Input that would draw nothing or point outside a mesh or the bone
 * pool is dropped silently.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/Mesh.h"

namespace engine {

namespace {
bool ValidSubMesh(const Mesh& mesh, int subMesh) { return subMesh >= 0 && subMesh < mesh.subMeshCount(); }
} // namespace

void RenderQueue::AddMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& world,
                          bool castShadows) {
    if (!ValidSubMesh(mesh, subMesh)) return;
    // A bone count of 0 marks the mesh as static.
    m_Meshes.push_back({&mesh, &material, subMesh, world, 0, 0, castShadows});
}

uint32_t RenderQueue::AddSkinnedMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& world,
                                     std::span<const glm::mat4> bones, bool castShadows) {
    // The offset must be read before the insert: with 40 matrices already stored, a palette of 20
    // gets offset 40.
    auto offset = static_cast<uint32_t>(m_Bones.size());
    m_Bones.insert(m_Bones.end(), bones.begin(), bones.end());
    // The palette stays in the pool even if this sub-mesh is rejected, so the returned offset
    // still serves the figure's other sub-meshes.
    AddSkinnedMesh(mesh, subMesh, material, world, offset, static_cast<uint32_t>(bones.size()), castShadows);
    return offset;
}

void RenderQueue::AddSkinnedMesh(const Mesh& mesh, int subMesh, const Material& material, const glm::mat4& world,
                                 uint32_t boneOffset, uint32_t boneCount, bool castShadows) {
    if (!ValidSubMesh(mesh, subMesh)) return;
    // Widening before the addition keeps a large offset from wrapping around in 32 bits and
    // passing the check on 64-bit builds.
    if (static_cast<size_t>(boneOffset) + boneCount > m_Bones.size()) return;
    m_Meshes.push_back({&mesh, &material, subMesh, world, boneOffset, boneCount, castShadows});
}

void RenderQueue::AddParticles(std::span<const BillboardParticle> particles, const Material* material, bool additive) {
    if (particles.empty()) return;
    auto first = static_cast<uint32_t>(m_Particles.size());
    m_Particles.insert(m_Particles.end(), particles.begin(), particles.end());
    m_ParticleDraws.push_back({material, first, static_cast<uint32_t>(particles.size()), additive});
}

void RenderQueue::AddLine(std::span<const Vector3> points, const LineStyle& style, const Material* material) {
    if (points.size() < 2) return;
    auto first = static_cast<uint32_t>(m_LinePoints.size());
    m_LinePoints.insert(m_LinePoints.end(), points.begin(), points.end());
    m_Lines.push_back({material, first, static_cast<uint32_t>(points.size()), style});
}

// Items and pools must be emptied together, because stored offsets mean nothing once their pool is
// cleared. The vectors keep their capacity for the next fill.
void RenderQueue::Clear() {
    m_Meshes.clear();
    m_Bones.clear();
    m_ParticleDraws.clear();
    m_Particles.clear();
    m_Lines.clear();
    m_LinePoints.clear();
}

} // namespace engine
