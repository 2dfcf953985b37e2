#pragma once
#include "engine/data/FieldVisitor.h"

namespace RizevOderer::Core {

/// The player's audio choices, stored as one JSON record: {"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25}.
struct AudioSettings {
    bool EnableMusic = true;
    bool EnableSfx = true;
    /// The global listener volume: 0 silent, 1 full.
    float MasterVolume = 0.25f;

    /// The members in their stored order.
    void Fields(engine::FieldVisitor& v) {
        BR_FIELD(v, EnableMusic);
        BR_FIELD(v, EnableSfx);
        BR_FIELD(v, MasterVolume);
    }
    bool operator==(const AudioSettings&) const = default;
};

} // namespace RizevOderer::Core
