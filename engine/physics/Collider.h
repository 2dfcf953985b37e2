#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace engine {

class Mesh;
class Rigidbody;

/// Base of every collider. A collider belongs to the nearest enabled Rigidbody on its object or an
/// ancestor; without one it is static. Changes (enable, fields, transform, scale) reach the simulation
/// at the next step; queries see enabling and disabling at once.
class Collider : public Component {
  public:
    /// Overlaps only: reports OnTriggerEnter and pushes nothing.
    bool isTrigger = false;

    /// The largest radius a file may give a collider, in world units (1 km).
    static constexpr float k_MaxRadius = 1000.0f;
    /// The largest length (a capsule's height) a file may give a collider, in world units (100 km).
    static constexpr float k_MaxLength = 100000.0f;

    BR_COMPONENT(Collider)
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the collider as the simulation has it; empty while disabled.
    Bounds bounds() const;

    /// What decides the collider's shape, so that the simulation sees when to rebuild it.
    struct ShapeParams {
        Vector3 center;
        Vector3 size;
        float radius = 0.0f;
        float height = 0.0f;
        int direction = 0;
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        bool operator==(const ShapeParams&) const = default;
    };
    virtual ShapeParams Params() const = 0;
    /// The shape around its own centre at the given (non-negative) world scale; null when there is none.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const ShapeParams& params, Vector3 scale) const = 0;

  private:
    friend class PhysicsWorld;
    int m_Record = -1;
};

} // namespace engine
