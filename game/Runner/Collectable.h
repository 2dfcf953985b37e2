#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Runner/Spawnable.h"

#include <memory>
#include <vector>

namespace engine {
class Renderer;
}
namespace RizevOderer::Gameplay {
class ItemPickedEvent;
}

namespace RizevOderer::Runner {

/// A pick-up (a coin, a key): the player's runner collects it once per run. It then hides (its trigger
/// stays), reports its count through its event and plays its sound; a level reset shows it again.
class Collectable : public Spawnable {
  public:
    BR_COMPONENT(Collectable)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ResetSpawnable() override;

    bool collected() const { return m_Collected; }

    /// Raised with `m_Count` when collected; optional.
    std::shared_ptr<Gameplay::ItemPickedEvent> m_Event;
    int m_Count = 1;

    static constexpr const char* k_PlayerTag = "Player";

  private:
    void PlaySound();

    bool m_Collected = false;
    std::vector<engine::Ref<engine::Renderer>> m_Renderers;
};

} // namespace RizevOderer::Runner
