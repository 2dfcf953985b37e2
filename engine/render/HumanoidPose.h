#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/HumanoidBone.h"

#include <array>

namespace engine {

/// A pose of the humanoid figure: each bone's rotation relative to its bind orientation (in its
/// parent's frame) and a shift of the hips from their bind place, in mesh units.
struct HumanoidPose {
    std::array<Quaternion, k_HumanoidBoneCount> rotations{};
    Vector3 hipsOffset;

    Quaternion& operator[](HumanoidBone b) { return rotations[BoneIndex(b)]; }
    const Quaternion& operator[](HumanoidBone b) const { return rotations[BoneIndex(b)]; }

    /// From `a` (t = 0) to `b` (t = 1) along the shorter arc of each bone.
    static HumanoidPose Blend(const HumanoidPose& a, const HumanoidPose& b, float t) {
        if (t <= 0.0f) return a;
        if (t >= 1.0f) return b;
        HumanoidPose out;
        for (size_t i = 0; i < k_HumanoidBoneCount; ++i)
            out.rotations[i] = Quaternion::Slerp(a.rotations[i], b.rotations[i], t);
        out.hipsOffset = Vector3::LerpUnclamped(a.hipsOffset, b.hipsOffset, t);
        return out;
    }
};

} // namespace engine
