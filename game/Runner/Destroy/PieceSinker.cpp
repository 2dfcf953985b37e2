/*
 * Stops broken pieces and slides them down a little each frame. Sink is a coroutine that reads the
 * list the constructor filled, so this object must outlive it.
 */
#include "game/Runner/Destroy/PieceSinker.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

PieceSinker::PieceSinker(const std::vector<engine::Ref<engine::Rigidbody>>& pieces) {
    for (auto& p : pieces)
        if (p)
            if (auto* r = p->GetComponent<engine::Renderer>()) m_Renderers.emplace_back(r);
    for (auto& p : pieces) {
        if (!p) continue;
        if (auto* c = p->GetComponent<engine::Collider>()) engine::Object::Destroy(c);
        engine::Object::Destroy(p.Get());
    }
}

engine::Routine PieceSinker::Sink(float fadeSpeed) {
    float time = 0.0f;
    while (time < 1.0f) {
        float step = engine::Time::deltaTime() * fadeSpeed;
        for (auto& r : m_Renderers) {
            if (!r) continue;
            float height = r->bounds().size().y;
            // The steps add up to about 1, so a piece 2 units high sinks about 0.5 in all; a flat
            // one is skipped to avoid dividing by zero.
            if (height > 0.0f) r->transform().Translate({0.0f, -step / height, 0.0f}, engine::Space::World);
        }
        co_await engine::NextFrame{};
        time += step;
        // A paused clock would never finish the phase; it simply waits, as the game does.
    }
}
