#pragma once
#include "engine/core/Color.h"
#include "engine/data/FieldVisitor.h"

#include <string>
#include <utility>
#include <vector>

namespace RizevOderer::Runner {

/// What a shop item changes on the player's runner.
enum class ShopItemKind : int { Outfit = 0, Cannon = 1 };

/// One thing the shop sells: an outfit (body and accent colours) or a cannon colour, with its price in gold.
struct ShopItem {
    std::string m_Id;
    std::string m_Label;
    ShopItemKind m_Kind = ShopItemKind::Outfit;
    int m_Price = 0;
    /// The body's colour (an outfit) or the barrel's (a cannon).
    engine::Color m_Color = engine::Color::White();
    /// The trim of an outfit; unused for a cannon.
    engine::Color m_AccentColor = engine::Color::White();

    void Fields(engine::FieldVisitor& v) {
        BR_FIELD(v, m_Id);
        BR_FIELD(v, m_Label);
        BR_FIELD(v, m_Kind);
        BR_FIELD(v, m_Price);
        BR_FIELD(v, m_Color);
        BR_FIELD(v, m_AccentColor);
    }
};

} // namespace RizevOderer::Runner

namespace engine {
template <class E> struct EnumNames;
template <> struct EnumNames<RizevOderer::Runner::ShopItemKind> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Outfit", 0}, {"Cannon", 1}}; }
};
} // namespace engine
