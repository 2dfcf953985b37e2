#pragma once
#include "engine/core/Component.h"

/// The shield bubble's look: each Toggle opens it (it swells from nothing with a little overshoot)
/// or dissolves it (it shrinks and fades out).
class ShieldEffect : public engine::Component {
  public:
    BR_COMPONENT(ShieldEffect)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Switches between shown and dissolved.
    void Toggle();
    bool open() const { return m_Open; }
    /// 0 fully dissolved .. 1 fully open.
    float amount() const { return m_Amount; }

    /// Seconds to open or dissolve.
    float duration = 0.35f;
    /// Size of the open bubble.
    float openScale = 1.0f;

  private:
    void Apply();
    bool m_Open = false;
    float m_Amount = 0.0f;
};
