/*
 * Gives its object a RectTransform on Awake, finds the canvas above, and multiplies colour by tint
 * per channel: alpha 0.5 under a tint alpha of 0.5 draws at 0.25.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
    BR_FIELD(v, color);
    BR_FIELD(v, raycastTarget);
}

void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() { return gameObject().UseTransform<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

Color Graphic::drawColor() const {
    return {color.r * m_Tint.r, color.g * m_Tint.g, color.b * m_Tint.b, color.a * m_Tint.a};
}

} // namespace engine
