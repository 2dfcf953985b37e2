#include "app/FlowSummary.h"

#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "game/Core/StateMachine/IFlowStateSource.h"
#include "game/Core/UI/UIManager.h"
#include "game/Shared/Inventory.h"
#include "game/Shared/SequenceManager.h"

namespace app {

namespace {
nlohmann::ordered_json TypeNameOf(const RizevOderer::Core::View* view) {
    if (!view) return nullptr;
    return engine::TypeRegistry::Instance().NameOf(*view);
}
} // namespace

std::optional<nlohmann::ordered_json> FlowSummary(const engine::World& world) {
    using namespace RizevOderer::Core;
    // Looked up, never made: asking the single-instance accessor would create a manager.
    auto* ui = world.FindObjectOfType<UIManager>(true);
    auto* flow = world.FindObjectOfType<IFlowStateSource>(true);
    auto* sequence = world.FindObjectOfType<RizevOderer::Gameplay::SequenceManager>(true);
    auto* inventory = world.FindObjectOfType<RizevOderer::Runner::Inventory>(true);
    if (!ui && !flow && !inventory) return std::nullopt;
    nlohmann::ordered_json j;
    j["view"] = TypeNameOf(ui ? ui->CurrentView() : nullptr);
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    if (ui)
        for (const auto& v : ui->History())
            history.push_back(TypeNameOf(v.Get()));
    j["history"] = history;
    std::string state = flow ? flow->FlowStateName() : std::string();
    j["state"] = state.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(state);
    j["timeScale"] = world.timeScale();
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (const auto& s : world.scenes())
        // The engine's own scene of surviving objects (the flow's routine host) is not a loaded scene.
        if (s->name() != "DontDestroyOnLoad") scenes.push_back(s->name());
    j["scenes"] = scenes;
    if (sequence) {
        // The level whose gameplay started last, as the sequence manager keeps it.
        int level = sequence->CurrentLevelIndex();
        j["level"] = level < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(level);
    }
    if (inventory)
        j["inventory"] = {{"gold", inventory->TempGold()},
                          {"totalGold", inventory->TotalGold()},
                          {"xp", inventory->TempXp()},
                          {"totalXp", inventory->TotalXp()},
                          {"keys", inventory->TempKeys()}};
    return j;
}

} // namespace app
