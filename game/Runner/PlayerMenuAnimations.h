#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

/// The menu's player figure: every ten seconds one of its six menu poses, picked at random.
class PlayerMenuAnimations : public engine::Component {
  public:
    BR_COMPONENT(PlayerMenuAnimations)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    engine::Ref<engine::Animator> m_Animator;

    static constexpr float k_Interval = 10.0f;

  private:
    engine::Routine SwitchAnimations();
};
