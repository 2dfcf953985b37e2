#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class Template;
}

/// The menu backdrop's fireworks: every `explosionInterval` seconds an explosive barrel appears at a
/// random spot of the area and blows up at once.
class ExplosionMenuGenerator : public engine::Component {
  public:
    BR_COMPONENT(ExplosionMenuGenerator)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    float minZ = 0.0f;
    float maxZ = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    float explosionInterval = 2.0f;
    std::shared_ptr<engine::Template> Explosive;

  private:
    engine::Routine Explosions();
};
