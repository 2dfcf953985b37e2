#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <memory>
#include <vector>

/// The bridge: anything entering its trigger brings it down at once, with two explosions and a
/// destruction zone switched on for a while.
class DestructibleRemote : public engine::Component {
  public:
    BR_COMPONENT(DestructibleRemote)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Damage does nothing to the bridge.
    void Explode(engine::Vector3, float, float, int, int) {}

    engine::Ref<engine::Rigidbody> Rigidbody;
    std::shared_ptr<engine::Template> BrokenPrefab;
    engine::Ref<engine::GameObject> PrefabToDestroy;
    engine::Ref<engine::GameObject> parentPrefab;
    engine::Ref<engine::Transform> explosivePoint1;
    engine::Ref<engine::Transform> explosivePoint2;
    std::shared_ptr<engine::Template> explosion;
    float destructionTime = 1.0f;
    engine::Ref<engine::Collider> destructionZone;
    float PieceFadeSpeed = 0.25f;
    float PieceDestroyDelay = 5.0f;
    float PieceSleepCheckDelay = 0.1f;

    bool collapsed() const { return m_Collapsed; }

  private:
    engine::Routine FadeOutRigidBodies(std::vector<engine::Ref<engine::Rigidbody>> pieces);
    engine::Routine DisableZoneDestruction();
    bool m_Collapsed = false;
};
