#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/physics/Rigidbody.h"

#include <memory>

/// The player's runner breaking apart: it leaves a wreck and loses the race.
class DestructiblePlayer : public engine::Component {
  public:
    BR_COMPONENT(DestructiblePlayer)
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    /// The position is not used.
    void Explode(engine::Vector3 explosionPos);

    engine::Ref<engine::Rigidbody> Rigidbody;
    std::shared_ptr<engine::Template> BrokenPrefab;
};
