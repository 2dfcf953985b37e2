#pragma once
#include "engine/core/Component.h"
#include "engine/data/PersistentEvent.h"

/// A marker on the track: when the player's runner enters its trigger volume, the calls bound in
/// scene data run (show a panel, launch the dash). Used for scene moments no game class calls itself.
class PlayerTriggerAction : public engine::Component {
  public:
    BR_COMPONENT(PlayerTriggerAction)
    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::PersistentEvent onPlayerEnter;
    /// Only the first entry counts.
    bool once = true;

    static constexpr const char* k_PlayerTag = "Player";

  private:
    bool m_Fired = false;
};
