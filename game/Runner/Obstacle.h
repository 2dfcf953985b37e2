#pragma once
#include "game/Runner/Spawnable.h"

namespace RizevOderer::Runner {

/// A trigger that loses the race when the player's runner enters it (every time it does).
class Obstacle : public Spawnable {
  public:
    BR_COMPONENT(Obstacle)
    bool RunsInEditMode() const override { return true; }
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr const char* k_PlayerTag = "Player";
};

} // namespace RizevOderer::Runner
