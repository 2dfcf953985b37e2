#pragma once
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Template;
}

namespace RizevOderer::Gameplay {

/// The boot scene's starter: brings in the sequence manager's template and starts the campaign's flow.
class BootLoader : public engine::Component {
  public:
    BR_COMPONENT(BootLoader)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    std::shared_ptr<engine::Template> m_SequenceManagerPrefab;
};

} // namespace RizevOderer::Gameplay
