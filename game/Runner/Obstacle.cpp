#include "Runner/Obstacle.h"

#include "Runner/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace RizevOderer::Runner {

void Obstacle::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(k_PlayerTag)) return;
    if (GameManager* gm = GameManager::Instance()) gm->Lose();
}

} // namespace RizevOderer::Runner
