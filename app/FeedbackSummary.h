#pragma once
#include <nlohmann/json.hpp>

#include <optional>

namespace engine {
class World;
}

namespace app {

/// What the player is shown of aiming and hits, in world units and in screen pixels from the top left
/// (as in a screenshot): the drawn arc's last two points and its landing ring while the arc shows
/// ("arc"), and every "KO" pop on screen ("koPops"). Nothing when there is neither.
std::optional<nlohmann::ordered_json> FeedbackSummary(const engine::World& world);

} // namespace app
