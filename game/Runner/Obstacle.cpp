/*
 * Passes the entry of a collider tagged as the player on to the race manager, if there is one.
 */
#include "game/Runner/Obstacle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/Runner/GameManager.h"

namespace RizevOderer::Runner {

void Obstacle::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(k_PlayerTag)) return;
    if (GameManager* gm = GameManager::Instance()) gm->Lose();
}

} // namespace RizevOderer::Runner
