#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/LineRenderer.h"

#include <vector>

/// Makes the aiming arc read on any background: a dark outline under the drawn arc, its soft shadow
/// on the track and a ring where the drawn arc ends on something (none when it meets nothing). It follows the arc's
/// line after the frame's aiming has drawn it, and hides its marks with it. The ring that must be seen
/// is `_mark`, a flat world-space canvas drawn after the runners and their labels, so no runner standing
/// where the arc comes down hides it; it pulses gently (`_pulse` grows and shrinks) to catch the eye.
class ArcMarks : public engine::Component {
  public:
    BR_COMPONENT(ArcMarks)
    void Fields(engine::FieldVisitor& v) override;
    void LateUpdate() override;

    /// The arc being followed, and the marks (each optional).
    engine::Ref<engine::LineRenderer> _line;
    engine::Ref<engine::LineRenderer> _outline;
    engine::Ref<engine::LineRenderer> _shadow;
    engine::Ref<engine::LineRenderer> _ring;
    /// The landing mark shown over everything in the world, and its part that pulses.
    engine::Ref<engine::GameObject> _mark;
    engine::Ref<engine::Transform> _pulse;
    /// Height of the track's surface, where the shadow lies and a ring on the ground sits.
    float groundHeight = 0.02f;
    float ringRadius = 0.8f;
    /// Seconds of one pulse, and how much larger the mark grows at its height (0.15 = 15 %).
    float pulseSeconds = 0.8f;
    float pulseGrowth = 0.15f;
    /// Points around the ring.
    static constexpr int k_RingPoints = 24;

    /// Where the ring is centred now (meaningful while the ring shows).
    engine::Vector3 ringCentre() const { return m_RingCentre; }

    /// The pulse's size factor at `seconds` of unscaled time: 1 at the start of each pulse, 1 + growth
    /// half-way, eased both ways.
    float PulseAt(double seconds) const;

  private:
    void ShowMark(bool shown);

    std::vector<engine::Vector3> m_Scratch;
    engine::Vector3 m_RingCentre;
};
