#pragma once
#include "engine/core/Vector3.h"
#include "engine/render/HumanoidBone.h"
#include "engine/render/HumanoidPose.h"

#include <glm/mat4x4.hpp>

#include <span>

namespace engine {

/// The fixed joint layout of the humanoid figure (mesh units: about 1.8 tall, feet on y = 0, facing
/// +z) and the maths that turns a pose into bone matrices. Bind orientations are all identity.
class HumanoidSkeleton {
  public:
    /// Parent bone index, or -1 for the hips.
    static int Parent(HumanoidBone bone);
    static const char* Name(HumanoidBone bone);
    /// Joint position in the bind pose, in mesh space.
    static Vector3 BindPosition(HumanoidBone bone);

    /// Posed bone-to-mesh matrices, one per bone in bone order.
    static void ModelMatrices(const HumanoidPose& pose, std::span<glm::mat4, k_HumanoidBoneCount> out);
    /// Skinning palette: each posed matrix times the inverse bind matrix, as the GPU wants it.
    static void Palette(const HumanoidPose& pose, std::span<glm::mat4, k_HumanoidBoneCount> out);
    /// The palette of posed matrices already built by ModelMatrices (the same numbers, half the work).
    static void Palette(std::span<const glm::mat4, k_HumanoidBoneCount> model,
                        std::span<glm::mat4, k_HumanoidBoneCount> out);
};

} // namespace engine
