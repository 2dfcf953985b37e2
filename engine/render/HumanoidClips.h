#pragma once
#include "engine/render/HumanoidPose.h"

namespace engine {

/// The runner figure's procedural animations, each a pure function of time or cycle phase.
class HumanoidClips {
  public:
    /// Standing, breathing. `t` seconds; `hurt` 0..1 hunches and favours the right leg.
    static HumanoidPose Idle(float t, float hurt);
    /// One stride cycle over `phase` 0..1 (the left leg swings forward in the first half).
    /// `stride` about 0.4 (jog) to 1.2 (sprint) scales the swing; `hurt` 0..1 turns it into a limp.
    static HumanoidPose Run(float phase, float stride, float hurt);
    /// In the air: `variant` 1 a tucked leap, otherwise a hurdler's split. `t` seconds since it began.
    static HumanoidPose Jump(int variant, float t);
    /// Thrown back by a hit (upper body only; see IsUpperBody).
    static HumanoidPose Flinch();
    /// The menu's poses and dances, `index` 1..6 (others clamp), `t` seconds since it began.
    static HumanoidPose Menu(int index, float t);
    /// Bones a hit flinch moves (spine, chest, head, arms).
    static bool IsUpperBody(HumanoidBone bone);
};

} // namespace engine
