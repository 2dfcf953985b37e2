#include "game/Runner/Destroy/DebrisBudget.h"

#include "game/Runner/Destroy/PieceSinker.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace {

void SetLayerInChildren(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (engine::Transform* child : go.transform().children())
        SetLayerInChildren(child->gameObject(), layer);
}

int LivePieces(const std::vector<engine::Ref<engine::Rigidbody>>& pieces) {
    int n = 0;
    for (const auto& p : pieces)
        if (p) ++n;
    return n;
}

} // namespace

void DebrisBudget::Add(engine::GameObject& copy, float fadeSpeed) {
    // Pieces resting on pieces cost most of a busy step and are not worth seeing.
    engine::Physics::IgnoreLayerCollision(k_DebrisLayer, k_DebrisLayer, true);
    SetLayerInChildren(copy, k_DebrisLayer);
    Copy counted;
    counted.root = engine::Ref<engine::GameObject>(&copy);
    counted.fadeSpeed = fadeSpeed;
    for (engine::Rigidbody* rb : copy.GetComponentsInChildren<engine::Rigidbody>(true)) {
        rb->sleepDelay = k_SleepDelay;
        counted.pieces.emplace_back(rb);
    }
    if (DebrisBudget* budget = Instance()) budget->Count(std::move(counted));
}

int DebrisBudget::simulatedPieces() const {
    int n = 0;
    for (const Copy& c : m_Copies)
        n += LivePieces(c.pieces);
    return n;
}

void DebrisBudget::Count(Copy copy) {
    // Copies that went (their own fading, a scene change) no longer count.
    std::erase_if(m_Copies, [](const Copy& c) { return !c.root || LivePieces(c.pieces) == 0; });
    m_Copies.push_back(std::move(copy));
    int total = simulatedPieces();
    // The newest copy always stays, even when it alone is over the budget.
    while (total > k_MaxPieces && m_Copies.size() > 1) {
        Copy oldest = std::move(m_Copies.front());
        m_Copies.pop_front();
        total -= LivePieces(oldest.pieces);
        StartCoroutine(SinkAway(std::move(oldest)), "SinkAway");
    }
}

engine::Routine DebrisBudget::SinkAway(Copy copy) {
    PieceSinker sinker(copy.pieces);
    co_await sinker.Sink(copy.fadeSpeed);
    if (copy.root) engine::Object::Destroy(copy.root.Get());
}
