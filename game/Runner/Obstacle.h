#pragma once
#include "game/Runner/Spawnable.h"

namespace RizevOderer::Runner {

/// A trigger that loses the race when the player's runner enters it (every time it does). One that is
/// also a destructible (a trap a ball can clear) loses only while it stands: once broken it is harmless,
/// and the shielded runner or the end-of-race dash rams through it (the runner's own contact breaks it)
/// without losing.
class Obstacle : public Spawnable {
  public:
    BR_COMPONENT(Obstacle)
    bool RunsInEditMode() const override { return true; }
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr const char* k_PlayerTag = "Player";
};

} // namespace RizevOderer::Runner
