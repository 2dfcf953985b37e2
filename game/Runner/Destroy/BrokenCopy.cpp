/*
 * Holds the steps the breaking classes share when they swap an intact object for its broken copy.
 * Those classes call CutFrom before ApplyColour and Pieces, so whatever Fill adds to the copy is
 * there when its children are searched.
 */
#include "game/Runner/Destroy/BrokenCopy.h"

#include "game/Runner/Destroy/ShardCopy.h"
#include "game/Runner/EnemyController.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Opaque black doubles as the answer for "no colour found": a null object, no EnemyController, no
// renderer or no material. ApplyColour skips that value, so the copy then keeps the colours of its
// template.
engine::Color BrokenCopy::EnemyColour(const engine::GameObject* bodyObject) {
    if (!bodyObject) return engine::Color::Black();
    auto* enemy = bodyObject->GetComponent<RizevOderer::Runner::EnemyController>();
    if (!enemy || !enemy->renderer) return engine::Color::Black();
    auto m = enemy->renderer->material();
    return m ? m->color : engine::Color::Black();
}

void BrokenCopy::ApplyColour(engine::GameObject& copy, engine::Color colour) {
    if (colour == engine::Color::Black()) return;
    for (engine::Renderer* r : copy.GetComponentsInChildren<engine::Renderer>(true))
        for (auto& m : r->materials())
            if (m) m->color = colour;
}

void BrokenCopy::CutFrom(engine::GameObject& copy, const engine::GameObject& source) {
    if (ShardCopy* shards = copy.GetComponent<ShardCopy>()) shards->Fill(source);
}

std::vector<engine::Ref<engine::Rigidbody>> BrokenCopy::Pieces(engine::GameObject& copy) {
    std::vector<engine::Ref<engine::Rigidbody>> out;
    for (engine::Rigidbody* rb : copy.GetComponentsInChildren<engine::Rigidbody>(true))
        out.emplace_back(rb);
    return out;
}
