#pragma once
#include "game/Core/Data/AbstractLevelData.h"

#include <string>

namespace RizevOderer::Core {

/// A level that is a scene: `{"type": "SceneRef", "m_ScenePath": "scenes/Level1.json"}`.
class SceneRef : public AbstractLevelData {
  public:
    void Fields(engine::FieldVisitor& v);

    std::string m_ScenePath;
};

} // namespace RizevOderer::Core
