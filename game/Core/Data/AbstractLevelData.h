#pragma once
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
}

namespace RizevOderer::Core {

/// Base of level descriptions (data assets): a scene to load (SceneRef) or a level built in code.
class AbstractLevelData : public engine::Object {
  public:
    void Fields(engine::FieldVisitor&) {}
};

} // namespace RizevOderer::Core
