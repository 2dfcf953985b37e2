#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

/// Something with hit points that breaks into a pushed, sinking copy: opponents, crates, traps.
class Destructible : public engine::Component {
  public:
    BR_COMPONENT(Destructible)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    /// The one way damage is dealt. Speed code 1 speeds the player up on a break, -1 slows it down.
    void Explode(engine::Vector3 explosionPos, float explosionForce, float explosiveRadius, int speed, int damage);

    /// Fixed search radius of the break's push; how far the push reaches is the explosion radius.
    static constexpr float k_PushSearchRadius = 220.0f;

    engine::Ref<engine::Rigidbody> Rigidbody;
    std::shared_ptr<engine::Template> BrokenPrefab;
    float PieceFadeSpeed = 0.25f;
    float PieceDestroyDelay = 5.0f;
    int life = 1;
    engine::Ref<engine::Image> imageLife;

    /// How many times this object broke (a second call at life 0 breaks it again).
    int breaks = 0;

  private:
    void Break(engine::Vector3 explosionPos, float explosionForce, float explosiveRadius, int speed);
    engine::Routine FadeOutRigidBodies(std::vector<engine::Ref<engine::Rigidbody>> pieces);
};
