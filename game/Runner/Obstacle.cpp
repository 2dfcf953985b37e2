#include "game/Runner/Obstacle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/PlayerController.h"

namespace RizevOderer::Runner {

void Obstacle::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(k_PlayerTag)) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (GetComponent<Destructible>()) {
        // Either contact callback may run first; the runner's ram breaks it either way and is no loss.
        const PlayerController* player = PlayerController::Instance();
        if ((player && player->shieldActivated) || gm->endMode) return;
        // The runner's own contact with a trap already lost the race; one loss is enough.
        if (gm->Outcome() != RaceOutcome::Running) return;
    }
    gm->Lose();
}

} // namespace RizevOderer::Runner
