/*
 * Waits, then fires one numbered animator trigger, over and over; the same number may come up
 * twice in a row.
 */
#include "game/Runner/PlayerMenuAnimations.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Animator.h"

#include <string>

void PlayerMenuAnimations::Fields(engine::FieldVisitor& v) { BR_FIELD(v, m_Animator); }

void PlayerMenuAnimations::Start() {
    if (!m_Animator) engine::Log::Error("PlayerMenuAnimations on '" + gameObject().name() + "': m_Animator is not set");
    StartCoroutine(SwitchAnimations(), "PlayerMenuAnimations.SwitchAnimations");
}

engine::Routine PlayerMenuAnimations::SwitchAnimations() {
    for (;;) {
        co_await engine::WaitForSeconds{k_Interval};
        // The upper bound is excluded, so 1 to 6 are drawn; 4 fires the trigger named "4".
        int pose = engine::Random::Range(1, 7);
        if (m_Animator) m_Animator->SetTrigger(std::to_string(pose));
    }
}
