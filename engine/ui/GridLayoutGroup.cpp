/*
 * Places the active child rects in rows, in the order of the transform's children. Arrange first
 * collects them, then gives each the same anchors and pivot, so that a cell's position is simply
 * an offset from the middle of the rect's top edge.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {

void GridLayoutGroup::Fields(FieldVisitor& v) {
    BR_FIELD(v, cellSize);
    BR_FIELD(v, spacing);
    BR_FIELD_IN(v, columns, 1, 1000);
}

void GridLayoutGroup::Arrange() {
    std::vector<RectTransform*> cells;
    for (Transform* child : transform().children())
        if (auto* rt = dynamic_cast<RectTransform*>(child); rt && rt->gameObject().activeSelf()) cells.push_back(rt);
    // Code can set columns below 1; counting that as 1 keeps the divisions below valid.
    const int perRow = std::max(1, columns);
    const int count = static_cast<int>(cells.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        // Five cells in 3 columns leave 2 in the second row; with the default sizes their x
        // offsets are -110 and 110.
        const int inRow = std::min(perRow, count - row * perRow);
        // Column offsets from the centre of a row of `inRow` cells.
        const float x =
            (static_cast<float>(column) - (static_cast<float>(inRow) - 1.0f) * 0.5f) * (cellSize.x + spacing.x);
        const float y = -static_cast<float>(row) * (cellSize.y + spacing.y);
        RectTransform* rt = cells[static_cast<size_t>(i)];
        const Vector2 topCentre{0.5f, 1.0f};
        if (rt->anchorMin() != topCentre) rt->SetAnchorMin(topCentre);
        if (rt->anchorMax() != topCentre) rt->SetAnchorMax(topCentre);
        if (rt->pivot() != topCentre) rt->SetPivot(topCentre);
        if (rt->sizeDelta() != cellSize) rt->SetSizeDelta(cellSize);
        if (rt->anchoredPosition() != Vector2{x, y}) rt->SetAnchoredPosition({x, y});
    }
}

} // namespace engine
