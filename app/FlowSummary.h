#pragma once
#include <nlohmann/json.hpp>

#include <optional>

namespace engine {
class World;
}

namespace app {

/// The framework's part of the run summary: the view manager's current view and history, where the flow
/// stands, the time scale and the loaded scenes in load order; with the campaign also its level and the
/// inventory's counts. Nothing when the scene has no flow, view manager or inventory.
std::optional<nlohmann::ordered_json> FlowSummary(const engine::World& world);

} // namespace app
