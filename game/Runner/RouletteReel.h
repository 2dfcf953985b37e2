#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

/// Makes the roulette's strip read as a reel behind a window: images fade out with their distance
/// from the window, so nothing of the strip shows outside the panel.
class RouletteReel : public engine::Component {
  public:
    BR_COMPONENT(RouletteReel)
    void Fields(engine::FieldVisitor& v) override;
    void LateUpdate() override;

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::RectTransform> strip;
    /// Fully shown within this many window heights of the window's centre...
    float clearRange = 0.45f;
    /// ...and gone beyond this many.
    float fadeRange = 1.35f;
};
