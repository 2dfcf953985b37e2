/*
 * Sets the alpha of the strip's images from their vertical distance to the window, in LateUpdate
 * so that movement made in Update is already in place.
 */
#include "game/Runner/RouletteReel.h"

#include "engine/core/Mathf.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Image.h"

#include <cmath>

void RouletteReel::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, window);
    BR_FIELD(v, strip);
    BR_FIELD(v, clearRange);
    BR_FIELD(v, fadeRange);
}

void RouletteReel::LateUpdate() {
    if (!window || !strip) return;
    auto corners = window->worldCorners();
    float height = std::fabs(corners[1].y - corners[0].y);
    if (height <= 0.0f) return;
    float centre = window->position().y;
    for (engine::Transform* item : strip->children()) {
        auto* image = item->gameObject().GetComponent<engine::Image>();
        if (!image) continue;
        // With the default ranges, an image 0.9 window heights away gets 1 - 0.45 / 0.9 = 0.5.
        float d = std::fabs(item->position().y - centre) / height;
        float span = fadeRange - clearRange;
        image->color.a =
            span > 0.0f ? engine::Mathf::Clamp01(1.0f - (d - clearRange) / span) : (d <= clearRange ? 1.0f : 0.0f);
    }
}
