#pragma once
#include "engine/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class FieldVisitor;

enum class AnimatorParameterType { Float, Bool, Int, Trigger };

template <class E> struct EnumNames;
template <> struct EnumNames<AnimatorParameterType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Float", 0}, {"Bool", 1}, {"Int", 2}, {"Trigger", 3}};
    }
};

/// A parameter the game sets by name.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    void Fields(FieldVisitor& v);
};

/// A pose a trigger starts (a wave, a dance): it plays until another pose starts or the figure runs.
struct AnimatorPose {
    std::string trigger;
    std::string clip;
    void Fields(FieldVisitor& v);
};

/// What an Animator plays, as a data asset (`content/animators/*.json`, {"type": "AnimatorController"}):
/// its parameters, and which parameters drive its states and clips. Three states, chosen every
/// evaluation: a jump while the jump parameter is above 0, else a pose after one of the pose
/// triggers, else locomotion (the idle clip blended into the run clip by the speed parameter, with a
/// limp faded in by the limp parameter). Every state change cross-fades over `blendSeconds`; the
/// overlay trigger plays its clip over the upper body on top of whatever runs. Names left empty
/// switch that part off; clip names are PoseClips.
class AnimatorController : public Object {
  public:
    std::vector<AnimatorParameter> parameters;
    /// Float, world units per second at scale 1.
    std::string speedParameter;
    std::string idleClip;
    std::string runClip;
    /// Bool.
    std::string limpParameter;
    /// Int: 1 plays the first jump clip, 2 the second and so on (above the last: the last), 0 lands.
    std::string jumpParameter;
    std::vector<std::string> jumpClips;
    std::vector<AnimatorPose> poses;
    /// Above this speed (per unit of the figure's scale) a pose gives way to running.
    float poseLeaveSpeed = 0.5f;
    /// Trigger, clip, its rise and its whole length in seconds.
    std::string overlayTrigger;
    std::string overlayClip;
    float overlayRise = 0.06f;
    float overlaySeconds = 0.45f;
    float blendSeconds = 0.2f;

    void Fields(FieldVisitor& v);
    /// Reports parameters named twice or of no name, and clips nobody registered.
    void OnLoaded();
};

} // namespace engine
