#pragma once
#include "engine/render/HumanoidPose.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// What an animation clip is given each evaluation.
struct PoseInput {
    /// Seconds since the clip's state began (scaled game time, times the animator's speed).
    float time = 0.0f;
    /// Position in the run cycle, 0..1, and how far the stride swings (about 0.35 jog to 1.2 sprint).
    float phase = 0.0f;
    float stride = 0.0f;
    /// 0 sound, 1 limping.
    float limp = 0.0f;
};

/// Named animation clips for the humanoid figure, each a pure function of its input. The engine
/// blends and masks them; a game registers its own clips and names them in its controllers.
class PoseClips {
  public:
    using Clip = std::function<HumanoidPose(const PoseInput&)>;

    /// Adds (or replaces) the clip of that name.
    static void Register(const std::string& name, Clip clip);
    static bool Has(const std::string& name);
    /// The clip of that name, or null. The pointer stays valid for the whole run and follows a later
    /// Register of the same name, so a player can look a name up once and Play it every frame.
    static const Clip* Find(const std::string& name);
    /// The clip's pose; the bind pose for a null or empty clip.
    static HumanoidPose Play(const Clip* clip, const PoseInput& input);
    /// The clip's pose; the bind pose for an empty or unknown name.
    static HumanoidPose Evaluate(const std::string& name, const PoseInput& input);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
};

} // namespace engine
