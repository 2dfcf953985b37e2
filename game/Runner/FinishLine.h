#pragma once
#include "game/Runner/Spawnable.h"

namespace RizevOderer::Runner {

/// The finish line's trigger: the player's runner wins the race, an opponent records its finish.
/// It keeps no state; every entry is reported.
class FinishLine : public Spawnable {
  public:
    BR_COMPONENT(FinishLine)
    bool RunsInEditMode() const override { return true; }
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr const char* k_PlayerTag = "Player";
    static constexpr const char* k_EnemyTag = "Enemy";
};

} // namespace RizevOderer::Runner
