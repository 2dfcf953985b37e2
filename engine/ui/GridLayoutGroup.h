#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

/// Lays its active child rects out in a grid of fixed cells, row by row from the top, each row centred
/// in the rect: the place of a list of buttons made at run time (a level grid). Each child's anchors and
/// pivot are set to the rect's top centre, its size to the cell.
class GridLayoutGroup : public Component {
  public:
    BR_COMPONENT(GridLayoutGroup)
    void Fields(FieldVisitor& v) override;
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

    /// Size of one cell, in the rect's units.
    Vector2 cellSize{200.0f, 200.0f};
    /// Gap between two cells, across and down.
    Vector2 spacing{20.0f, 20.0f};
    /// Cells in a full row; the last row may hold fewer.
    int columns = 3;

    /// Places the children now (also done every frame, so children added or shown since are placed).
    void Arrange();
};

} // namespace engine
