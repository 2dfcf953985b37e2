#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/LineRenderer.h"

#include <vector>

/// Makes the aiming arc read on any background: a dark outline under the drawn arc, its soft shadow
/// on the track and a ring where the drawn arc ends on something (none when it meets nothing). It follows the arc's
/// line after the frame's aiming has drawn it, and hides its marks with it.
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
    /// Height of the track's surface, where the shadow lies and a ring on the ground sits.
    float groundHeight = 0.02f;
    float ringRadius = 0.8f;
    /// Points around the ring.
    static constexpr int k_RingPoints = 24;

    /// Where the ring is centred now (meaningful while the ring shows).
    engine::Vector3 ringCentre() const { return m_RingCentre; }

  private:
    std::vector<engine::Vector3> m_Scratch;
    engine::Vector3 m_RingCentre;
};
