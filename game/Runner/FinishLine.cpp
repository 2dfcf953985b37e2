#include "game/Runner/FinishLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/GameManager.h"

namespace RizevOderer::Runner {

void FinishLine::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag(k_PlayerTag)) {
        if (GameManager* gm = GameManager::Instance()) gm->Win();
    } else if (go.CompareTag(k_EnemyTag)) {
        // The opponent's controller sits on its root; the collider may be on a child.
        if (EnemyController* enemy = go.GetComponentInParent<EnemyController>())
            enemy->hasFinished();
        else
            engine::Log::Error("FinishLine: '" + go.name() + "' is tagged Enemy but has no EnemyController");
    }
}

} // namespace RizevOderer::Runner
