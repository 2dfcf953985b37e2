#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"

#include <memory>
#include <vector>

/// Draws the predicted flight arc of the next shot: closed-form samples every 0.1 s of flight,
/// ending at the first sample that touches the collidable layers.
class Projection : public engine::Component {
  public:
    BR_COMPONENT(Projection)
    void Fields(engine::FieldVisitor& v) override;

    /// Recomputes and redraws the arc from TransformPos's world position with `velocity`.
    /// `ballPrefab` is accepted and not used: the arc ignores the projectile's own body.
    void SimulateTrajectory(const std::shared_ptr<engine::Template>& ballPrefab, const engine::Transform& TransformPos,
                            engine::Vector3 velocity);
    /// Hides the line (point count 0).
    void DeleteTrajectory();

    engine::Ref<engine::LineRenderer> _line;
    int _maxPhysicsFrameIterations = 100;
    /// Physics layers that end the arc.
    engine::LayerMask CollidableLayers = engine::LayerMask::Everything();

    /// The sample points of the last arc (all of them, also those beyond the line's point count).
    const std::vector<engine::Vector3>& points() const { return m_Points; }
    /// The last arc ended on something (it did not just run out of samples).
    bool touched() const { return m_Touched; }

  private:
    std::vector<engine::Vector3> m_Points;
    std::vector<engine::Collider*> m_Hits;
    bool m_Touched = false;
};
