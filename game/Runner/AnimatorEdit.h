#pragma once
#include "engine/core/Component.h"

/// Placed on animated menu objects in the scene data; it does nothing.
class AnimatorEdit : public engine::Component {
  public:
    BR_COMPONENT(AnimatorEdit)
    void Start() override {}
};
