/*
 * Passes the asset's fields to the visitor and checks them after loading. OnLoaded logs bad names
 * without rejecting the asset, then raises the times that Animator divides by, so it has to run
 * after the fields are filled and before the first evaluation.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/PoseClips.h"

#include <algorithm>
#include <set>

namespace engine {

void AnimatorParameter::Fields(FieldVisitor& v) {
    BR_FIELD(v, name);
    BR_FIELD(v, type);
}

void AnimatorPose::Fields(FieldVisitor& v) {
    BR_FIELD(v, trigger);
    BR_FIELD(v, clip);
}

void AnimatorController::Fields(FieldVisitor& v) {
    BR_FIELD(v, parameters);
    BR_FIELD(v, speedParameter);
    BR_FIELD(v, idleClip);
    BR_FIELD(v, runClip);
    BR_FIELD(v, limpParameter);
    BR_FIELD(v, jumpParameter);
    BR_FIELD(v, jumpClips);
    BR_FIELD(v, poses);
    BR_FIELD(v, poseLeaveSpeed);
    BR_FIELD(v, overlayTrigger);
    BR_FIELD(v, overlayClip);
    BR_FIELD(v, overlayRise);
    BR_FIELD(v, overlaySeconds);
    BR_FIELD(v, blendSeconds);
}

void AnimatorController::OnLoaded() {
    const std::string where = "AnimatorController '" + name() + "': ";
    // Of two parameters with the same name, Animator's lookups find only the first.
    std::set<std::string> seen;
    for (const AnimatorParameter& p : parameters) {
        if (p.name.empty())
            Log::Error(where + "a parameter has no name");
        else if (!seen.insert(p.name).second)
            Log::Error(where + "parameter '" + p.name + "' is declared twice");
    }
    std::vector<std::string> clips = {idleClip, runClip, overlayClip};
    clips.insert(clips.end(), jumpClips.begin(), jumpClips.end());
    for (const AnimatorPose& p : poses)
        clips.push_back(p.clip);
    for (const std::string& clip : clips)
        if (!clip.empty() && !PoseClips::Has(clip)) Log::Error(where + "no clip named '" + clip + "'");
    // The order matters, because the length is measured against the corrected rise: a rise of 0.5
    // with a length of 0.2 gives a length of 0.501.
    overlayRise = std::max(0.001f, overlayRise);
    overlaySeconds = std::max(overlayRise + 0.001f, overlaySeconds);
    blendSeconds = std::max(0.001f, blendSeconds);
}

} // namespace engine
