#pragma once
#include "engine/core/Vector3.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;
class Material;
class RenderQueue;

/// Per-instance data of an instanced mesh draw, as uploaded to the GPU.
struct InstanceData {
    glm::mat4 world{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emission{0.0f};
    uint32_t boneOffset = 0;
    uint32_t pad[3] = {0, 0, 0};
};

/// Instances that share a mesh, a sub-mesh and everything of the material but its colours:
/// one instanced draw call.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    /// The first instance's material; colour and emission come per instance.
    const Material* material = nullptr;
    bool skinned = false;
    bool castShadows = true;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

/// Turns a frame's mesh items into few draws: opaque items grouped by mesh and material kind (so that
/// 30 figures that differ only in colour are one draw), transparent items back to front.
class DrawBatcher {
  public:
    void Build(const RenderQueue& queue, Vector3 cameraPosition);

    const std::vector<MeshBatch>& opaque() const { return m_Opaque; }
    const std::vector<MeshBatch>& transparent() const { return m_Transparent; }
    const std::vector<InstanceData>& instances() const { return m_Instances; }

  private:
    std::vector<MeshBatch> m_Opaque;
    std::vector<MeshBatch> m_Transparent;
    std::vector<InstanceData> m_Instances;
    std::vector<uint32_t> m_Order;
    std::vector<float> m_Distance;
};

} // namespace engine
