#pragma once
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

/// Sits on "CloudCreator": makes the menu sky's clouds at start, at random places in its range.
class CloudManagement : public engine::Component {
  public:
    BR_COMPONENT(CloudManagement)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    std::vector<std::shared_ptr<engine::Template>> cloudPrefabs;
    int startClouds = 0;
    int minY = 0;
    int maxY = 0;
    /// Also bound the clouds' drift (they turn back 50 units beyond).
    int minX = 0;
    int maxX = 0;
};
