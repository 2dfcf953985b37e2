/*
 * Exposes the goods to the field visitor and scans them by id.
 */
#include "game/Runner/ShopCatalog.h"

#include "engine/data/FieldVisitor.h"

namespace RizevOderer::Runner {

void ShopCatalog::Fields(engine::FieldVisitor& v) { BR_FIELD(v, m_Items); }

const ShopItem* ShopCatalog::Find(const std::string& id) const {
    if (id.empty()) return nullptr;
    // The first duplicate wins; the returned pointer dangles once m_Items reallocates.
    for (const ShopItem& item : m_Items)
        if (item.m_Id == id) return &item;
    return nullptr;
}

} // namespace RizevOderer::Runner
