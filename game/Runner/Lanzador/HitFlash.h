#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Material;
}

/// A short glow on a struck object: every material under it shines with `colour` for a moment, then
/// takes back the glow it had. Added on a hit and removed by itself; a second hit restarts it.
class HitFlash : public engine::Component {
  public:
    BR_COMPONENT(HitFlash)
    void Update() override;
    void OnDestroy() override;

    /// Lights everything `target` draws (its children included) for `seconds` of game time.
    static HitFlash* On(engine::GameObject& target, engine::Color colour, float seconds);

    float secondsLeft() const { return m_SecondsLeft; }

  private:
    void Restore();

    float m_SecondsLeft = 0.0f;
    /// Each lit material with the glow it had before.
    std::vector<std::pair<std::shared_ptr<engine::Material>, engine::Color>> m_Lit;
};
