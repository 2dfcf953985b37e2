#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;
class UiBatcher;

/// Something the UI draws in its rect: an image or a text. Drawn in hierarchy order (later on top).
class Graphic : public Component {
  public:
    /// Also while a level is being edited, like every part of the interface.
    bool RunsInEditMode() const override { return true; }
    /// Multiplied into what is drawn; its alpha fades the graphic.
    Color color = Color::White();
    /// Whether presses under it are caught by it (and handed to the handlers on it or above it).
    bool raycastTarget = true;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    /// The object's RectTransform (made one when it was a plain Transform).
    RectTransform& rectTransform();
    /// The nearest canvas at or above this object, or null.
    Canvas* canvas() const;

    /// A tint over the colour that a button sets for its pressed and disabled looks (white = none).
    Color tint() const { return m_Tint; }
    void SetTint(Color c) { m_Tint = c; }
    /// The colour drawn: colour times tint.
    Color drawColor() const;

    /// Adds this graphic's triangles to the batcher, in the rect's local units (the caller sets the matrix).
    /// `pixelsPerUnit` is how many screen pixels one local unit covers, for crisp edges.
    virtual void Populate(UiBatcher& batcher, float pixelsPerUnit) = 0;

  private:
    Color m_Tint = Color::White();
};

} // namespace engine
