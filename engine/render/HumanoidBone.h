#pragma once
#include <cstddef>

namespace engine {

/// The bones of the humanoid figure, parents before children. The figure stands on y = 0 facing +z.
enum class HumanoidBone {
    Hips,
    Spine,
    Chest,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
};

inline constexpr size_t k_HumanoidBoneCount = 16;

inline constexpr size_t BoneIndex(HumanoidBone b) { return static_cast<size_t>(b); }

} // namespace engine
