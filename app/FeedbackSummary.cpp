/*
 * Collects the aiming arc and the knock-out pops into JSON, each point in world units and, through
 * the main camera, in screen pixels. A part with nothing to show is left out.
 */
#include "app/FeedbackSummary.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/Runner/Lanzador/ArcMarks.h"
#include "game/Runner/Lanzador/KoPop.h"

namespace app {

namespace {

nlohmann::ordered_json Point(engine::Vector3 p) { return {p.x, p.y, p.z}; }

/// Pixels from the top left, as a screenshot's rows run.
nlohmann::ordered_json OnScreen(const engine::Camera* camera, engine::Vector3 p) {
    if (!camera) return nullptr;
    engine::Vector3 s = camera->WorldToScreenPoint(p);
    // The camera measures y from the bottom: at a height of 960, a y of 200 becomes 760.
    return {s.x, static_cast<float>(camera->pixelHeight()) - s.y};
}

} // namespace

std::optional<nlohmann::ordered_json> FeedbackSummary(const engine::World& world) {
    const engine::Camera* camera = engine::Camera::main();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (ArcMarks* marks : world.FindObjectsOfType<ArcMarks>()) {
        const engine::LineRenderer* line = marks->_line.Get();
        int count = line && line->isVisible() ? line->positionCount() : 0;
        // An absent or hidden line counts as 0 points. Two are needed, since positions count - 1
        // and count - 2 are read next.
        if (count < 2) continue;
        engine::Vector3 last = line->GetPosition(count - 1), before = line->GetPosition(count - 2);
        j["arc"] = {{"points", count},
                    {"last", Point(last)},
                    {"beforeLast", Point(before)},
                    {"ring", Point(marks->ringCentre())},
                    {"lastOnScreen", OnScreen(camera, last)},
                    {"ringOnScreen", OnScreen(camera, marks->ringCentre())}};
        // "arc" holds one arc, the first found that is drawn.
        break;
    }
    nlohmann::ordered_json pops = nlohmann::ordered_json::array();
    for (KoPop* pop : world.FindObjectsOfType<KoPop>()) {
        engine::Vector3 at = pop->transform().position();
        pops.push_back({{"position", Point(at)}, {"onScreen", OnScreen(camera, at)}, {"age", pop->age()}});
    }
    if (!pops.empty()) j["koPops"] = pops;
    // With neither part the caller gets nothing, and GameApp::Summary writes no "feedback" entry.
    if (j.empty()) return std::nullopt;
    return j;
}

} // namespace app
