#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/GridLayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using ui_test::UiWorld;

namespace {

TEST(GridLayoutGroup, RowsFromTheTopEachCentredTheLastOneShorterInactiveChildrenSkipped) {
    UiWorld w;
    // A 1000 x 800 rect at (40, 100); cells of 200 x 100, 20 apart, three to a row.
    RectTransform& root = w.Rect(w.canvas->transform(), "Grid", {0, 0}, {0, 0}, {0, 0}, {40, 100}, {1000, 800});
    auto* grid = root.gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {200, 100};
    grid->spacing = {20, 20};
    grid->columns = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i)
        cells.push_back(&w.Rect(root, "Cell", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}));
    cells[3]->gameObject().SetActive(false);
    w.RunFrames(1);
    // Lower-left corners in screen pixels: the rect's top is at 900; rows of three and two.
    struct Corner {
        float x, y;
    };
    const Corner expected[] = {{220, 800}, {440, 800}, {660, 800}, {0, 0}, {330, 680}, {550, 680}};
    for (int i = 0; i < 6; ++i) {
        if (i == 3) continue;
        auto c = cells[static_cast<size_t>(i)]->worldCorners();
        EXPECT_FLOAT_EQ(c[0].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(c[0].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(c[2].x - c[0].x, 200.0f) << i;
        EXPECT_FLOAT_EQ(c[2].y - c[0].y, 100.0f) << i;
    }
    // A child shown later takes its place in the next frame.
    cells[3]->gameObject().SetActive(true);
    w.RunFrames(1);
    EXPECT_FLOAT_EQ(cells[3]->worldCorners()[0].x, 220.0f);
    EXPECT_FLOAT_EQ(cells[3]->worldCorners()[0].y, 680.0f);
}

} // namespace
