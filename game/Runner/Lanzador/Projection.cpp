/*
 * Samples the ballistic formula from the start point until a sphere of radius 0.5 touches a
 * collidable layer or the flight time runs out. The samples are computed even without a line
 * renderer, so points and touched still describe the last arc.
 */
#include "game/Runner/Lanzador/Projection.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Physics.h"

void Projection::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, _line);
    BR_FIELD_IN(v, _maxPhysicsFrameIterations, 1, 1000);
    BR_FIELD(v, CollidableLayers);
}

void Projection::SimulateTrajectory(const std::shared_ptr<engine::Template>&, const engine::Transform& TransformPos,
                                    engine::Vector3 velocity) {
    engine::LineRenderer* line = _line.Get();
    // Stays in force when nothing is touched: by default the line then shows the first 100
    // samples, up to about 9.9 s.
    if (line) line->SetPositionCount(_maxPhysicsFrameIterations);
    m_Points.clear();
    engine::Vector3 p = TransformPos.position();
    float t = 0.0f;
    int count = -1;
    do {
        float g = engine::Physics::gravity().y;
        engine::Vector3 sample{p.x + velocity.x * t, (p.y + velocity.y * t) + t * (t * (g * 0.5f)),
                               p.z + velocity.z * t};
        m_Points.push_back(sample);
        if (engine::Physics::OverlapSphereNonAlloc(sample, 0.5f, m_Hits, CollidableLayers) > 0) {
            // The touching sample is included, so a touch at the third sample draws 3 points.
            count = static_cast<int>(m_Points.size());
            break;
        }
        // Accumulated in single precision on purpose: it makes the 501st sample.
        t = t + 0.1f;
    } while (t < 50.0f);
    m_Touched = count >= 0;
    if (!line) return;
    if (count >= 0) line->SetPositionCount(count);
    line->SetPositions(m_Points);
}

void Projection::DeleteTrajectory() {
    if (engine::LineRenderer* line = _line.Get()) line->SetPositionCount(0);
}
