#pragma once
#include "engine/data/FieldVisitor.h"

#include <algorithm>
#include <string>
#include <vector>

namespace RizevOderer::Runner {

/// What the player has bought in the shop and what the runner wears, stored as one JSON record under
/// "Wardrobe": {"Owned":["Ember"],"Outfit":"Ember","Cannon":""}. Empty names wear the runner's own look.
struct Wardrobe {
    std::vector<std::string> Owned;
    std::string Outfit;
    std::string Cannon;

    bool Owns(const std::string& id) const { return std::find(Owned.begin(), Owned.end(), id) != Owned.end(); }

    void Fields(engine::FieldVisitor& v) {
        BR_FIELD(v, Owned);
        BR_FIELD(v, Outfit);
        BR_FIELD(v, Cannon);
    }
};

} // namespace RizevOderer::Runner
