/*
 * Turns a pose into bone matrices by walking a fixed joint table from the hips outward.
 * ModelMatrices chains each bone's local offset and rotation onto its parent's finished matrix,
 * and Palette then takes out the bind position so the result applies to mesh-space vertices. Table
 * rows are looked up by BoneIndex, so the row order must match it.
 */
#include "engine/render/HumanoidSkeleton.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>

namespace engine {

namespace {

struct BoneDef {
    const char* name;
    int parent;
    // Measured in mesh space, not from the parent; ModelMatrices subtracts to get the offset.
    Vector3 bind;
};

// Each parent must sit in an earlier row than its children.
constexpr std::array<BoneDef, k_HumanoidBoneCount> k_Bones{{
    {"Hips", -1, {0.0f, 0.95f, 0.0f}},
    {"Spine", 0, {0.0f, 1.08f, 0.0f}},
    {"Chest", 1, {0.0f, 1.28f, 0.0f}},
    {"Head", 2, {0.0f, 1.48f, 0.0f}},
    {"UpperArmL", 2, {-0.26f, 1.43f, 0.0f}},
    {"LowerArmL", 4, {-0.28f, 1.15f, 0.0f}},
    {"HandL", 5, {-0.29f, 0.89f, 0.0f}},
    {"UpperArmR", 2, {0.26f, 1.43f, 0.0f}},
    {"LowerArmR", 7, {0.28f, 1.15f, 0.0f}},
    {"HandR", 8, {0.29f, 0.89f, 0.0f}},
    {"UpperLegL", 0, {-0.11f, 0.90f, 0.0f}},
    {"LowerLegL", 10, {-0.11f, 0.50f, 0.0f}},
    {"FootL", 11, {-0.11f, 0.10f, 0.0f}},
    {"UpperLegR", 0, {0.11f, 0.90f, 0.0f}},
    {"LowerLegR", 13, {0.11f, 0.50f, 0.0f}},
    {"FootR", 14, {0.11f, 0.10f, 0.0f}},
}};

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

} // namespace

int HumanoidSkeleton::Parent(HumanoidBone bone) { return k_Bones[BoneIndex(bone)].parent; }
const char* HumanoidSkeleton::Name(HumanoidBone bone) { return k_Bones[BoneIndex(bone)].name; }
Vector3 HumanoidSkeleton::BindPosition(HumanoidBone bone) { return k_Bones[BoneIndex(bone)].bind; }

void HumanoidSkeleton::ModelMatrices(const HumanoidPose& pose, std::span<glm::mat4, k_HumanoidBoneCount> out) {
    for (size_t i = 0; i < k_HumanoidBoneCount; ++i) {
        const BoneDef& b = k_Bones[i];
        // For LowerArmL this gives (-0.28, 1.15, 0) - (-0.26, 1.43, 0) = (-0.02, -0.28, 0).
        Vector3 local = b.parent < 0 ? b.bind + pose.hipsOffset : b.bind - k_Bones[static_cast<size_t>(b.parent)].bind;
        const Quaternion& q = pose.rotations[i];
        // The glm constructor takes w first. Rotating before translating turns the bone about its
        // own joint.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), ToGlm(local)) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
        // Parents come first in bone order, so their matrices are ready.
        out[i] = b.parent < 0 ? m : out[static_cast<size_t>(b.parent)] * m;
    }
}

void HumanoidSkeleton::Palette(const HumanoidPose& pose, std::span<glm::mat4, k_HumanoidBoneCount> out) {
    ModelMatrices(pose, out);
    // Working in place is fine because entry i reads only entry i.
    Palette(out, out);
}

void HumanoidSkeleton::Palette(std::span<const glm::mat4, k_HumanoidBoneCount> model,
                               std::span<glm::mat4, k_HumanoidBoneCount> out) {
    // Bind orientations are identity, so the inverse bind is a plain translation.
    for (size_t i = 0; i < k_HumanoidBoneCount; ++i)
        out[i] = model[i] * glm::translate(glm::mat4(1.0f), -ToGlm(k_Bones[i].bind));
}

} // namespace engine
