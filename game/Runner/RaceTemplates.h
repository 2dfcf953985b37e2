#pragma once
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class FieldVisitor;
class Template;
} // namespace engine

namespace RizevOderer::Runner {

/// A list of the templates a level is raced with, as data (content/templates/race/Race.json is the
/// race's own). A host whose race differs in data names the list as its `m_Base` and gives its own
/// copies in `m_Templates`: a copy that is an instance of a base entry takes that entry's place, any
/// other entry comes after the base's.
class RaceTemplates : public engine::Object {
  public:
    void Fields(engine::FieldVisitor& v);

    std::shared_ptr<RaceTemplates> m_Base;
    std::vector<std::shared_ptr<engine::Template>> m_Templates;

    /// The templates in the order they are instantiated. A base chain that comes back to a list already
    /// in it is an error-log line and stops there.
    std::vector<std::shared_ptr<engine::Template>> Resolved() const;

    /// A host's list of templates and template lists, each list spread out in its place.
    static std::vector<std::shared_ptr<engine::Template>>
    Expand(const std::vector<std::shared_ptr<engine::Object>>& templatesAndLists);

  private:
    std::vector<std::shared_ptr<engine::Template>> Resolved(std::vector<const RaceTemplates*>& chain) const;
};

} // namespace RizevOderer::Runner
