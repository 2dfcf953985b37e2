#include "app/FlowSummary.h"

#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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

/// The buttons a player can press on the view showing: object name, label, centre in screen pixels
/// (origin bottom left), as a script or a tester would find them.
nlohmann::ordered_json ButtonsOf(const RizevOderer::Core::View* view) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    if (!view || !view->gameObject().activeInHierarchy()) return out;
    for (engine::Button* b : view->gameObject().GetComponentsInChildren<engine::Button>()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&b->transform());
        if (!rect || !b->interactable()) continue;
        auto c = rect->worldCorners();
        engine::Text* label = b->gameObject().GetComponentInChildren<engine::Text>();
        out.push_back({{"name", b->gameObject().name()},
                       {"text", label ? label->text() : std::string()},
                       {"x", (c[0].x + c[2].x) * 0.5f},
                       {"y", (c[0].y + c[2].y) * 0.5f}});
    }
    return out;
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
    j["buttons"] = ButtonsOf(ui ? ui->CurrentView() : nullptr);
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
