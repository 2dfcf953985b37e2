#pragma once
#include "engine/core/Object.h"
#include "game/Runner/ShopItem.h"

#include <string>
#include <vector>

namespace RizevOderer::Runner {

/// The shop's goods as data (content/templates/flow/ShopCatalog.json): the shop lists them, and the
/// player's runner looks up the colours of what it wears.
class ShopCatalog : public engine::Object {
  public:
    void Fields(engine::FieldVisitor& v);

    /// The item of that id, or null (none, or an id no longer sold).
    const ShopItem* Find(const std::string& id) const;

    std::vector<ShopItem> m_Items;
};

} // namespace RizevOderer::Runner
