#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/Runner/Spawnable.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class RectTransform;
}

namespace RizevOderer::Runner {

/// A gate the player's runner passes through once per run: it adds its value to the runner's speed
/// or to its size.
class Gate : public Spawnable {
  public:
    enum class GateType : int { ChangeSpeed = 0, ChangeSize = 1 };

    BR_COMPONENT(Gate)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Stretching the gate in one direction shrinks its label by the same factor, so the label keeps
    /// its proportions.
    void SetScale(engine::Vector3 scale) override;
    void ResetSpawnable() override { m_Applied = false; }

    bool applied() const { return m_Applied; }

    GateType m_GateType = GateType::ChangeSpeed;
    /// Added to the runner's target speed (units per second) or to every axis of its target scale.
    float m_Value = 0.0f;
    engine::Ref<engine::RectTransform> m_Text;

    static constexpr const char* k_PlayerTag = "Player";

  private:
    bool m_Applied = false;
    engine::Vector3 m_TextInitialScale = engine::Vector3::One();
};

} // namespace RizevOderer::Runner

namespace engine {
template <class E> struct EnumNames;
template <> struct EnumNames<RizevOderer::Runner::Gate::GateType> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"ChangeSpeed", 0}, {"ChangeSize", 1}}; }
};
} // namespace engine
