/*
 * Keeps named pose clips in one book and plays them, either by name or through a pointer from
 * Find.
 */
#include "engine/render/PoseClips.h"

#include "engine/core/RecipeBook.h"

namespace engine {

namespace {
RecipeBook<PoseClips::Clip>& Clips() {
    // Built on first use, so registration during static initialisation elsewhere finds it ready.
    static RecipeBook<PoseClips::Clip> s_Clips;
    return s_Clips;
}
} // namespace

void PoseClips::Register(const std::string& name, Clip clip) { Clips().Register(name, std::move(clip)); }

bool PoseClips::Has(const std::string& name) {
    const Clip* clip = Find(name);
    // An empty function counts as absent, matching Play's fallback.
    return clip && *clip;
}

const PoseClips::Clip* PoseClips::Find(const std::string& name) { return Clips().Find(name); }

HumanoidPose PoseClips::Evaluate(const std::string& name, const PoseInput& input) { return Play(Find(name), input); }

HumanoidPose PoseClips::Play(const Clip* clip, const PoseInput& input) {
    return clip && *clip ? (*clip)(input) : HumanoidPose{};
}

std::vector<std::string> PoseClips::Names() { return Clips().Names(); }

} // namespace engine
