/*
 * Supplies a routine that lifts the panels a little each frame until its time is up, working from
 * the panels' current heights, so a second run leaves raised panels alone.
 */
#include "game/Runner/FenceManagement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

void FenceManagement::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, Fence1);
    BR_FIELD(v, Fence2);
    BR_FIELD(v, Fence3);
}

engine::Routine FenceManagement::FenceUp() {
    // Another component owns this routine, so this fence may be gone by the time it resumes.
    engine::Ref<FenceManagement> self(this);
    float finish = engine::Time::time() + k_RaiseTime;
    while (self && engine::Time::time() < finish) {
        float rise = k_RaiseSpeed * engine::Time::deltaTime();
        for (const engine::Ref<engine::GameObject>* panel : {&Fence1, &Fence2, &Fence3}) {
            engine::GameObject* go = panel->Get();
            // The height is tested before the move, so a panel can overshoot by up to one step:
            // with a 0.02 s frame the rise is 0.06, and -1.26 becomes -1.20.
            if (!go || go->transform().position().y >= k_RaisedHeight) continue;
            go->transform().Translate(engine::Vector3::Up() * rise, engine::Space::Self);
        }
        co_await engine::NextFrame{};
    }
}
