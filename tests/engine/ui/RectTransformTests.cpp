/*
 * Checks where RectTransform, Canvas and SafeAreaFitter put rectangles, from anchors, pivots and
 * offsets up to canvas scaling and the safe area. Most tests build rects through UiWorld, change
 * one thing and compare world corners, read as pixels, with numbers worked out by hand. Some read
 * the result straight after a setter, others run frames first, and that difference is part of what
 * is tested. Screen size and safe area are set through static calls, so the tests that set a safe
 * area clear it before they end.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Screen.h"
#include "engine/data/DataReport.h"
#include "engine/data/FieldReader.h"
#include "engine/data/Json.h"
#include "engine/ui/SafeAreaFitter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using ui_test::UiWorld;

namespace {

::testing::AssertionResult NearRect(Rect a, Rect b, float eps = 1e-3f) {
    // The tolerance is absolute and applies to each of the four numbers. A NaN makes its
    // comparison false, so it is reported as a mismatch.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.width - b.width) <= eps &&
        std::fabs(a.height - b.height) <= eps)
        return ::testing::AssertionSuccess();
    // Prints both rectangles, since a bare EXPECT_TRUE would say only that the result was false.
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

/// The world corners of a rect as a pixel rectangle (screen canvases map world units to pixels).
Rect ScreenRect(const RectTransform& rt) {
    // Corner 0 is the lower left and corner 2 the upper right. Their difference is the size only
    // while the rect is not turned.
    auto c = rt.worldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// One row of the anchor table. The size is a size delta, added to the span between the anchors, so
// it is the full size only where both anchors coincide and may be negative where they are apart.
struct AnchorCase {
    // Also serves as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected; // in pixels on a 1080 x 1920 canvas
};

class AnchorTable : public ::testing::TestWithParam<AnchorCase> {};

// No frame runs between building the rect and reading it, so the setters alone must give the right
// place.
TEST_P(AnchorTable, PlacesTheRectInItsParent) {
    const AnchorCase& c = GetParam();
    UiWorld w;
    auto& rt = w.Rect(w.canvas->transform(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    EXPECT_TRUE(NearRect(ScreenRect(rt), c.expected));
    // The positions are set to zero on both sides so that only the local size is compared. It
    // equals the pixel size because the canvas scale is 1 here.
    EXPECT_TRUE(NearRect({0, 0, rt.rect().width, rt.rect().height}, {0, 0, c.expected.width, c.expected.height}));
}

// Three rows traced: StretchWithMargins is 1080 - 40 = 1040 wide and 1920 - 100 = 1820 high, with
// the margins split evenly by the centre pivot, so it starts at (20, 50). TopBar has its top at
// 1920 - 10 = 1910 and its bottom 80 lower, at 1830. PivotMovesRectNotPoint puts its lower-right
// corner on the centre (540, 960), so it reaches left to 340.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTable,
    ::testing::Values(
        AnchorCase{"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        AnchorCase{
            "CentreOffset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {200, 100}, {450, 890, 200, 100}},
        AnchorCase{"LowerLeft", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30, 100, 50}},
        AnchorCase{"UpperRight", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {960, 1840, 100, 50}},
        AnchorCase{"UpperLeftCentrePivot", {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {100, 50}, {50, 1795, 100, 50}},
        AnchorCase{"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        AnchorCase{"StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
        AnchorCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 80}, {50, 1830, 980, 80}},
        AnchorCase{
            "PivotMovesRectNotPoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {200, 100}, {340, 960, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, NestedRectsCompose) {
    UiWorld w;
    auto& panel = w.Rect(w.canvas->transform(), "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    auto& inner = w.Rect(panel, "Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    auto& corner = w.Rect(inner, "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    // Inner is the 400 x 300 panel less 20 in each direction, 10 per side. Its upper-right corner
    // is (490, 490), so the 50 pixel square hanging from it starts at 440.
    EXPECT_TRUE(NearRect(ScreenRect(inner), {110, 210, 380, 280}));
    EXPECT_TRUE(NearRect(ScreenRect(corner), {440, 440, 50, 50}));
    // Growing the panel moves the children with it and keeps their anchored positions.
    panel.SetSizeDelta({600, 300});
    // Inner's right edge moves from 490 to 690 with no frame run, and the square starts 50 before
    // it.
    EXPECT_TRUE(NearRect(ScreenRect(corner), {640, 440, 50, 50}));
    EXPECT_EQ(corner.anchoredPosition(), Vector2(0, 0));
}

TEST(RectTransform, OffsetsAndStretch) {
    UiWorld w;
    auto& rt = w.Rect(w.canvas->transform(), "R", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The arguments are left, bottom, right and top margins: 1080 - 10 - 30 = 1040 wide and 1920 -
    // 20 - 40 = 1860 high. The upper-right offsets read back as negative because they are measured
    // from the anchor inwards.
    rt.Stretch(10, 20, 30, 40);
    EXPECT_TRUE(NearRect(ScreenRect(rt), {10, 20, 1040, 1860}));
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
    // Moves the upper-right corner only; the lower left stays at (10, 20), so the rect grows to
    // 1070 x 1900.
    rt.SetOffsetMax({0, 0});
    EXPECT_TRUE(NearRect(ScreenRect(rt), {10, 20, 1070, 1900}));
}

TEST(RectTransform, MovesThroughThePlainTransformBecomeTheAnchoredPosition) {
    UiWorld w;
    auto& bar = w.Rect(w.canvas->transform(), "Bar", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {500, 40});
    auto& marker = w.Rect(w.canvas->transform(), "Marker", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    // Game code places markers by local position relative to the bar's parent.
    marker.SetLocalPosition({bar.localPosition().x - 250.0f, bar.localPosition().y - 40.0f, 0});
    // Bar and marker share anchors and pivot, so local differences carry over unchanged: 0 - 250
    // and -100 - 40.
    EXPECT_EQ(marker.anchoredPosition(), Vector2(-250, -140));
    // The frame must keep the move and not put the marker back to its earlier anchored position of
    // (0, 0).
    w.RunFrames(1);
    EXPECT_NEAR(marker.position().x, 540 - 250, 1e-3);
    EXPECT_NEAR(marker.position().y, 1920 - 140, 1e-3);
}

TEST(RectTransform, ReparentingKeepsTheWorldPlace) {
    UiWorld w;
    auto& a = w.Rect(w.canvas->transform(), "A", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300});
    auto& b = w.Rect(w.canvas->transform(), "B", {0, 0}, {0, 0}, {0, 0}, {500, 700}, {10, 10});
    // With true, the anchored position is worked out anew from the new parent's lower-left corner:
    // (500 - 100, 700 - 100) = (400, 600).
    b.SetParent(&a, true);
    EXPECT_TRUE(NearRect(ScreenRect(b), {500, 700, 10, 10}));
    EXPECT_EQ(b.anchoredPosition(), Vector2(400, 600));
}

// Match 0 uses the width ratio and match 1 the height ratio, here 2400 / 1920 = 1.25. In between
// they blend as powers: ratios 2 and 1 at 0.5 give the square root of 2, where a plain average
// would give 1.5.
TEST(Canvas, ScalesFromTheReferenceResolution) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 1.0f},
        {{540, 960}, 0, 0.5f},
        {{1080, 2400}, 0, 1.0f},
        {{1080, 2400}, 1, 1.25f},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
        {{720, 1280}, 0.5f, 2.0f / 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // A screen without size gives scale 1 and not 0.
    EXPECT_EQ(Canvas::ScaleFor({0, 0}, {1080, 1920}, 0), 1.0f);
}

// Expand takes the smaller of the two ratios. For 900 x 700 these are about 0.833 and 0.365, so
// the height decides and the canvas becomes about 2469 units wide.
TEST(Canvas, ExpandMatchesTheWidthOnNarrowScreensAndTheHeightOnWideOnes) {
    struct Case {
        Vector2 screen;
        float scale;
        Vector2 canvas; // canvas units: never smaller than the reference in either direction
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1080, 2400}, 1.0f, {1080, 2400}},
        {{900, 700}, 700.0f / 1920.0f, {900 * 1920.0f / 700, 1920}},
        {{1280, 720}, 0.375f, {1280 / 0.375f, 1920}},
    };
    for (const Case& c : cases) {
        UiWorld w(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        w.canvas->screenMatchMode = ScreenMatchMode::Expand;
        w.canvas->matchWidthOrHeight = 0.0f; // ignored by Expand
        // The mode is changed after the canvas was made, so a frame runs before its scale and rect
        // are read.
        w.RunFrames(1);
        EXPECT_NEAR(w.canvas->scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_TRUE(NearRect(w.canvas->rectTransform().rect(), {0, 0, c.canvas.x, c.canvas.y}, 0.05f))
            << c.screen.x << "x" << c.screen.y;
    }
}

TEST(Canvas, HalfSizeScreenKeepsTheLayoutInCanvasUnits) {
    UiWorld w(540, 960);
    auto& rt = w.Rect(w.canvas->transform(), "R", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    w.RunFrames(1);
    EXPECT_NEAR(w.canvas->scaleFactor(), 0.5f, 1e-6f);
    EXPECT_TRUE(NearRect(w.canvas->rectTransform().rect(), {0, 0, 1080, 1920}));
    // At scale 0.5 the 20 unit margin is 10 pixels: the right edge is at 530 and the top at 950,
    // and the rect is 100 x 50 pixels.
    EXPECT_TRUE(NearRect(ScreenRect(rt), {430, 900, 100, 50}));
    // The window grows: the canvas follows on the next frame.
    Screen::SetSize(1080, 2400);
    w.RunFrames(1);
    EXPECT_TRUE(NearRect(w.canvas->rectTransform().rect(), {0, 0, 1080, 2400}));
    // The width ratio is now 1, so the same units are whole pixels: 1080 - 20 - 200 = 860 and 2400
    // - 20 - 100 = 2280.
    EXPECT_TRUE(NearRect(ScreenRect(rt), {860, 2280, 200, 100}));
}

TEST(SafeArea, AnchorsFromTheSafeAreaMatchItsPixels) {
    UiWorld w(1080, 2400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));
    Screen::SetSafeArea(Rect(0, 80, 1080, 2200));
    Rect safe = Screen::safeArea();
    Rect px = w.canvas->pixelRect();
    ASSERT_EQ(px, Rect(0, 0, 1080, 2400));
    // Anchors are fractions of the parent, so dividing by the canvas's pixel size works at any
    // canvas scale. Here the bottom is 80 / 2400 and the top 2280 / 2400 = 0.95.
    Vector2 amin{safe.x / px.width, safe.y / px.height};
    Vector2 amax{safe.xMax() / px.width, safe.yMax() / px.height};
    EXPECT_NEAR(amin.x, 0.0f, 1e-6f);
    EXPECT_NEAR(amin.y, 1.0f / 30.0f, 1e-6f);
    EXPECT_NEAR(amax.x, 1.0f, 1e-6f);
    EXPECT_NEAR(amax.y, 0.95f, 1e-6f);
    auto& layer = w.Rect(w.canvas->transform(), "ViewLayer", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    layer.SetAnchorMin(amin);
    layer.SetAnchorMax(amax);
    w.RunFrames(1);
    EXPECT_TRUE(NearRect(ScreenRect(layer), {0, 80, 1080, 2200}, 0.05f));
    // Clearing the override brings back the whole screen and keeps the static setting from
    // reaching later tests.
    Screen::SetSafeArea(std::nullopt);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));
}

TEST(SafeArea, AFitterKeepsItsRectOnTheSafeAreaAsItChanges) {
    UiWorld w(1080, 2400);
    w.canvas->screenMatchMode = ScreenMatchMode::Expand;
    auto& layer = w.Rect(w.canvas->transform(), "Safe", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The Expand scale is min(1, 1.25) = 1 on this screen, so the offset and size are also pixels.
    auto& hud = w.Rect(layer, "Place", {0, 1}, {0, 1}, {0, 1}, {50, -130}, {320, 200});
    Screen::SetSafeArea(Rect(0, 80, 1080, 2200));
    layer.gameObject().AddComponent<SafeAreaFitter>();
    w.RunFrames(1);
    EXPECT_TRUE(NearRect(ScreenRect(layer), {0, 80, 1080, 2200}, 0.05f));
    // The HUD hangs from the safe area's top, 120 pixels below the screen's.
    EXPECT_TRUE(NearRect(ScreenRect(hud), {50, 2280 - 130 - 200, 320, 200}, 0.05f));
    // A notch on the left in landscape, then no safe area at all: the layer follows each frame.
    Screen::SetSize(2400, 1080);
    Screen::SetSafeArea(Rect(100, 0, 2300, 1080));
    // The scale is now 1080 / 1920 = 0.5625, yet the layer still has to match the area in pixels.
    w.RunFrames(2);
    EXPECT_TRUE(NearRect(ScreenRect(layer), {100, 0, 2300, 1080}, 0.05f));
    Screen::SetSafeArea(std::nullopt);
    w.RunFrames(2);
    EXPECT_TRUE(NearRect(ScreenRect(layer), {0, 0, 2400, 1080}, 0.05f));
    // A safe area reaching past the screen is cut to it.
    Screen::SetSafeArea(Rect(-50, -50, 5000, 5000));
    // The area runs from -50 to 4950 on both axes, past all four edges of the screen.
    w.RunFrames(2);
    EXPECT_TRUE(NearRect(ScreenRect(layer), {0, 0, 2400, 1080}, 0.05f));
    Screen::SetSafeArea(std::nullopt);
}

TEST(RectTransformLayout, ChangesAfterQuietFramesAreStillLaidOut) {
    UiWorld w;
    auto& panel = w.Rect(w.canvas->transform(), "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& label = w.Rect(panel, "Label", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 50});
    auto& hidden = w.Rect(panel, "Hidden", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    hidden.gameObject().SetActive(false);
    // Lets the layout settle, so that the later changes meet a tree in which nothing is waiting to
    // be laid out.
    w.RunFrames(3);
    EXPECT_EQ(label.position(), Vector3(10, 1910, 0));
    // New anchors on a quiet tree: placed at once.
    label.SetAnchorMin({1, 1});
    label.SetAnchorMax({1, 1});
    // The anchor goes from the left edge to the right one and the offset of 10 is kept: 1080 + 10
    // = 1090.
    EXPECT_EQ(label.position(), Vector3(1090, 1910, 0));
    w.RunFrames(1);
    EXPECT_EQ(label.position(), Vector3(1090, 1910, 0));
    // Moved through the plain transform: that place is the anchored position from the next frame on.
    label.SetLocalPosition({-100, 700, 0});
    w.RunFrames(1);
    // Local positions count from the panel's centre pivot, where the anchor corner is at (540,
    // 960): -100 - 540 = -640 and 700 - 960 = -260.
    EXPECT_EQ(label.anchoredPosition(), Vector2(-640, -260));
    // The parent shrinks: the child follows with its anchored position kept.
    panel.SetSizeDelta({-80, -80});
    w.RunFrames(1);
    // The panel loses 40 on each side, so its upper-right corner is now (1040, 1880).
    EXPECT_EQ(label.position(), Vector3(1040 - 640, 1880 - 260, 0));
    // The screen grows: every rect follows, the hidden one too.
    Screen::SetSize(1080, 2400);
    w.RunFrames(1);
    EXPECT_EQ(label.position(), Vector3(1040 - 640, 2360 - 260, 0));
    // Read while the object is still inactive: hidden rects must be laid out too, or they would
    // have a stale size when shown.
    EXPECT_EQ(hidden.rect().height, 2400 - 80);
    EXPECT_EQ(hidden.position(), Vector3(40, 40, 0));
}

TEST(RectTransformLayout, AMoveAfterQuietFramesIsTakenAtTheNextFrameNotAtTheNextResize) {
    UiWorld w;
    auto& panel = w.Rect(w.canvas->transform(), "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& label = w.Rect(panel, "Label", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 50});
    w.RunFrames(3);
    // The panel's top-right corner is at (540, 960) from its centre; the move is 100 left of it.
    label.SetLocalPosition({440, 960, 0});
    w.RunFrames(1);
    // Had the frame not taken the move, the resize would measure it from the new corner.
    panel.SetSizeDelta({-200, -200});
    // The panel's corner is now (440, 860) from its centre. A move measured only now would give
    // (0, 100) instead of (-100, 0).
    EXPECT_EQ(label.anchoredPosition(), Vector2(-100, 0));
    EXPECT_EQ(label.position(), Vector3(980 - 100, 1820, 0));
}

// Runs the previous scenario through the two world-space setters, since each must mark the rect as
// moved.
TEST(RectTransformLayout, AMoveTogetherWithATurnIsTakenLikeAMove) {
    for (bool withTurn : {false, true}) {
        SCOPED_TRACE(withTurn ? "position and rotation together" : "position alone");
        UiWorld w;
        auto& panel = w.Rect(w.canvas->transform(), "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& label = w.Rect(panel, "Label", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 50});
        w.RunFrames(3);
        Vector3 at = panel.TransformPoint({440, 960, 0});
        // Passes the label's present rotation, so nothing turns and both rounds must end in the
        // same place.
        if (withTurn)
            label.SetPositionAndRotation(at, label.rotation());
        else
            label.SetPosition(at);
        w.RunFrames(1);
        panel.SetSizeDelta({-200, -200});
        // Compared with a tolerance because the point went to world space and back.
        EXPECT_NEAR(label.anchoredPosition().x, -100.0f, 1e-3f);
        EXPECT_NEAR(label.anchoredPosition().y, 0.0f, 1e-3f);
    }
}

TEST(RectTransformLayout, ARectGivenANewParentOrFieldsFromDataIsLaidOutByTheNextFrame) {
    UiWorld w;
    auto& big = w.Rect(w.canvas->transform(), "Big", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 1000});
    auto& small = w.Rect(w.canvas->transform(), "Small", {0, 0}, {0, 0}, {0, 0}, {0, 1000}, {400, 200});
    auto& panel = w.Rect(big, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& corner = w.Rect(panel, "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    corner.gameObject().SetActive(false);
    w.RunFrames(3);
    // Into a smaller parent, keeping its local placement: its anchors place it there by the next frame;
    // the hidden corner below it follows once it is shown.
    panel.SetParent(&small, false);
    w.RunFrames(1);
    // The panel fills the 400 x 200 parent at (0, 1000), and its centre pivot lands at (200,
    // 1100).
    EXPECT_EQ(panel.position(), Vector3(200, 1100, 0));
    corner.gameObject().SetActive(true);
    w.RunFrames(1);
    EXPECT_EQ(corner.position(), Vector3(400, 1200, 0));
    // A field written by data (a load, the editor) wins at the next frame.
    DataReport report("test");
    Json data = Json::parse(R"({"anchoredPosition": [-30, -40]})");
    FieldReader reader(data, "Corner", report, {});
    // The data names the anchored position only; anchors and pivot must stay at the upper-right
    // corner for the result (400 - 30, 1200 - 40).
    corner.Fields(reader);
    reader.Finish();
    EXPECT_TRUE(report.ok());
    w.RunFrames(1);
    EXPECT_EQ(corner.position(), Vector3(370, 1160, 0));
}

} // namespace
