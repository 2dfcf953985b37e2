/*
 * Checks what images and text turn into when the UI is built: the triangles, their extent and
 * colour, and how they are grouped into batches. Most tests put graphics on the canvas of a
 * UiWorld, call Build and measure the batcher it returns; some text tests read the glyph quads
 * from Layout directly. A later Build has to pick up fields changed since the one before.
 * Coordinates are canvas pixels with y pointing up, and a plain quad is two triangles, or six
 * vertices.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;
using ui_test::UiWorld;

namespace {

/// Area covered by the batcher's triangles (pixels on the test canvas).
float Area(const UiBatcher& b) {
    // Three vertices in a row form a triangle, whose area is half the cross product of two of its
    // edges. The absolute value makes the winding irrelevant, and pixels covered twice count
    // twice, so overlapping quads show up as too much area.
    float a = 0;
    const auto& v = b.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
             0.5f;
    return a;
}

struct Extent {
    // Starts inside out, so the first vertex replaces all four values. With no vertices it stays
    // that way and means nothing.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Extent Bounds(const UiBatcher& b) {
    Extent e;
    for (const UiVertex& v : b.vertices()) {
        e.x0 = std::min(e.x0, v.x);
        e.y0 = std::min(e.y0, v.y);
        e.x1 = std::max(e.x1, v.x);
        e.y1 = std::max(e.y1, v.y);
    }
    return e;
}

TEST(Image, FillAmountIsClampedToZeroOne) {
    UiWorld w;
    Image* img = w.Box("Bar", 0, 0, 100, 10);
    // NaN is the awkward row: its comparisons are all false, so a clamp built on them can let it
    // through, yet it has to end up as 0.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f},
                                             {1.5f, 1.0f},
                                             {-0.2f, 0.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                             {std::numeric_limits<float>::infinity(), 1.0f},
                                             {0.0f, 0.0f},
                                             {1.0f, 1.0f}};
    for (auto [in, out] : cases) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out) << in;
    }
}

// One row of the fill table. The full rect covers 20000 square pixels, so an amount of 0.25 must
// give an area of 5000 whichever method is used.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    float area;           // of a 200 x 100 rect at (100, 100)
    float x0, y0, x1, y1; // extent of what is drawn
};

class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, DrawsTheFilledPart) {
    const FillCase& c = GetParam();
    UiWorld w;
    Image* img = w.Box("Gauge", 100, 100, 200, 100);
    img->imageType = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->SetFillAmount(c.amount);
    const UiBatcher& b = w.ui.Build(w.world);
    EXPECT_NEAR(Area(b), c.area, 0.5f);
    // An empty fill draws no vertices and so has no extent to compare; the zeros in that row are
    // not read.
    if (c.area > 0) {
        Extent e = Bounds(b);
        EXPECT_NEAR(e.x0, c.x0, 0.01f);
        EXPECT_NEAR(e.y0, c.y0, 0.01f);
        EXPECT_NEAR(e.x1, c.x1, 0.01f);
        EXPECT_NEAR(e.y1, c.y1, 0.01f);
    }
}

// HorizontalRight keeps 0.25 * 200 = 50 pixels at the right, x from 250 to 300. The radial fills
// run clockwise: a quarter from the top is the upper right quadrant, and a half from the bottom is
// the left side.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTable,
    ::testing::Values(FillCase{"HorizontalLeft", FillMethod::Horizontal, 0, 0.25f, 5000, 100, 100, 150, 200},
                      FillCase{"HorizontalRight", FillMethod::Horizontal, 1, 0.25f, 5000, 250, 100, 300, 200},
                      FillCase{"VerticalBottom", FillMethod::Vertical, 0, 0.5f, 10000, 100, 100, 300, 150},
                      FillCase{"VerticalTop", FillMethod::Vertical, 1, 0.5f, 10000, 100, 150, 300, 200},
                      FillCase{"Empty", FillMethod::Horizontal, 0, 0.0f, 0, 0, 0, 0, 0},
                      FillCase{"RadialQuarterFromTop", FillMethod::Radial360, 2, 0.25f, 5000, 200, 150, 300, 200},
                      FillCase{"RadialHalfFromBottom", FillMethod::Radial360, 0, 0.5f, 10000, 100, 100, 200, 200},
                      FillCase{"RadialFull", FillMethod::Radial360, 0, 1.0f, 20000, 100, 100, 300, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Image, SlicedKeepsTheCornersAndFillsTheRect) {
    UiWorld w;
    Image* img = w.Box("Card", 0, 0, 300, 200);
    img->SetSprite("RoundedPanel");
    img->imageType = ImageType::Sliced;
    const UiBatcher& b = w.ui.Build(w.world);
    // Nine patches of two triangles each: four corners, four edges and the middle.
    EXPECT_EQ(b.vertices().size(), 9u * 6u);
    EXPECT_NEAR(Area(b), 300.0f * 200.0f, 0.5f);
    std::shared_ptr<Sprite> s = img->sprite();
    ASSERT_TRUE(s);
    // The lower-left corner quad is exactly the sprite's border in size.
    const auto& v = b.vertices();
    // Vertices 0 and 2 are opposite corners of the first quad, so their difference is its width
    // and height.
    EXPECT_NEAR(v[2].x - v[0].x, s->borderLeft, 1e-3f);
    EXPECT_NEAR(v[2].y - v[0].y, s->borderBottom, 1e-3f);
    // A rect smaller than both borders shrinks them instead of overlapping.
    img->rectTransform().SetSizeDelta({20, 20});
    // The whole rect is 20 * 20 = 400. Borders left at full size would overlap and push the summed
    // area above that.
    EXPECT_NEAR(Area(w.ui.Build(w.world)), 400.0f, 0.5f);
}

TEST(Image, UnknownSpriteIsReportedOnceAndDrawsPlain) {
    UiWorld w;
    Image* img = w.Box("Icon", 0, 0, 10, 10);
    img->SetSprite("NoSuchSprite");
    // Built twice before the log is read, because a missing sprite must not add an error on every
    // frame.
    w.ui.Build(w.world);
    w.ui.Build(w.world);
    auto errors = Log::Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The message has to name both the missing sprite and the object that asked for it.
    EXPECT_NE(errors[0].find("NoSuchSprite"), std::string::npos);
    EXPECT_NE(errors[0].find("Icon"), std::string::npos);
    EXPECT_EQ(w.ui.Build(w.world).vertices().size(), 6u);
}

TEST(Sprites, EveryBuiltInShapeHasInkAndRoomAroundIt) {
    for (const std::string& name : SpriteLibrary::BuiltInNames()) {
        std::shared_ptr<Sprite> s = SpriteLibrary::Instance().Get(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->name(), name);
        ASSERT_TRUE(s->texture) << name;
        // The uv rect is in fractions of the texture; scaling it back can land just beside a whole
        // pixel, so it is rounded rather than cut off.
        int x0 = static_cast<int>(std::lround(s->uv.x * s->texture->width()));
        int y0 = static_cast<int>(std::lround(s->uv.y * s->texture->height()));
        int w = static_cast<int>(std::lround(s->uv.width * s->texture->width()));
        int h = static_cast<int>(std::lround(s->uv.height * s->texture->height()));
        int ink = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ink += s->texture->GetPixel(x0 + x, y0 + y).a > 0.5f;
        // More than a tenth of the slot must be opaque, which catches a shape that came out blank.
        EXPECT_GT(ink, w * h / 10) << name;
        // White is the exception that may fill its slot; the others must leave some of it clear.
        if (name != "White") {
            EXPECT_LT(ink, w * h) << name << " fills its whole slot";
        }
    }
    // Asking twice returns the same shared sprite, not a second copy.
    EXPECT_EQ(SpriteLibrary::Instance().Get("RoundedPanel"), SpriteLibrary::Instance().Get("RoundedPanel"));
}

TEST(Batching, SharedAtlasKeepsImagesAndTextInOneBatch) {
    UiWorld w;
    Image* panel = w.Box("Panel", 0, 0, 500, 300);
    panel->SetSprite("RoundedPanel");
    panel->imageType = ImageType::Sliced;
    w.Box("Star", 10, 10, 50, 50, &panel->transform())->SetSprite("Star");
    auto& label = w.Rect(panel->transform(), "Title", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label.gameObject().AddComponent<Text>()->SetText("Hi");
    // Panel, star and letters all take their pixels from one texture, so nothing forces a split.
    EXPECT_EQ(w.ui.Build(w.world).batches().size(), 1u);

    // An image with its own texture splits the run: before, itself, after.
    auto own = std::make_shared<Sprite>();
    own->texture = std::make_shared<Texture>(4, 4);
    Image* photo = w.Box("Photo", 100, 100, 50, 50, &panel->transform());
    // This texture is not part of the shared atlas, so the photo cannot join the batch before it.
    photo->SetSprite(own);
    w.Box("Badge", 0, 0, 10, 10, &panel->transform())->SetSprite("Circle");
    const UiBatcher& b = w.ui.Build(w.world);
    // Batch 0 holds the panel, star and title, batch 1 the photo and batch 2 the badge. The badge
    // uses the atlas again but may not be merged into batch 0, since it would then be drawn
    // beneath the photo.
    ASSERT_EQ(b.batches().size(), 3u);
    EXPECT_EQ(b.batches()[1].texture, own->texture);
}

TEST(Batching, CanvasesDrawnWithTheSameViewShareABatchAndANewViewStartsOne) {
    UiWorld w;
    w.Box("First", 0, 0, 50, 50);
    auto* second = w.Make("Second")->AddComponent<Canvas>();
    w.Box("Second", 100, 0, 50, 50, &second->transform());
    const UiBatcher& b = w.ui.Build(w.world);
    ASSERT_EQ(b.batches().size(), 1u);
    EXPECT_EQ(b.views().size(), 1u);
    // The batcher on its own: a different view splits, the same one again does not.
    UiBatcher batcher;
    glm::mat4 a(1.0f), other(2.0f);
    auto texture = std::make_shared<Texture>(4, 4);
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // A view is compared only with the one just before it: a, a, then other, other, then a makes
    // three runs. Coming back to a starts a third view instead of reusing the first.
    for (const glm::mat4* view : {&a, &a, &other, &other, &a}) {
        batcher.BeginView(*view);
        batcher.AddQuad(texture, corners, corners, Color::White());
    }
    EXPECT_EQ(batcher.batches().size(), 3u);
    EXPECT_EQ(batcher.views().size(), 3u);
}

// Zero alpha, a disabled component and an inactive object are three separate ways to be invisible,
// and none of them may leave vertices behind.
TEST(Batching, InvisibleGraphicsAddNothing) {
    UiWorld w;
    Image* a = w.Box("Faded", 0, 0, 50, 50);
    a->color.a = 0;
    Image* b = w.Box("Off", 0, 0, 50, 50);
    b->SetEnabled(false);
    Image* c = w.Box("Hidden", 0, 0, 50, 50);
    c->gameObject().SetActive(false);
    EXPECT_TRUE(w.ui.Build(w.world).vertices().empty());
}

TEST(Text, AlignsInItsRect) {
    UiWorld w;
    auto& rt = w.Rect(w.canvas->transform(), "Label", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    Text* t = rt.gameObject().AddComponent<Text>();
    t->SetText("Level 1");
    t->fontSize = 50;
    // Without a default font there would be no glyphs, and the width and layout checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(Font::Default());
    float width = t->preferredWidth();
    ASSERT_GT(width, 50.0f);
    struct Case {
        TextAnchor anchor;
        float left; // in the rect's local units (the pivot is at its lower left)
    };
    // The rect is 400 wide, so text of the given width starts at 0, at 200 - width / 2 when
    // centred, and at 400 - width when set to the right.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0}, {TextAnchor::MiddleCenter, 200 - width / 2}, {TextAnchor::LowerRight, 400 - width}};
    for (const Case& c : cases) {
        t->alignment = c.anchor;
        auto glyphs = t->Layout();
        ASSERT_EQ(glyphs.size(), 6u); // the space has no quad
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& g : glyphs) {
            x0 = std::min(x0, g.x0), x1 = std::max(x1, g.x1), y0 = std::min(y0, g.y0), y1 = std::max(y1, g.y1);
        }
        // Glyph quads carry the field's padding, so compare centres of the ink with a tolerance.
        EXPECT_NEAR((x0 + x1) / 2, c.left + width / 2, 6.0f) << static_cast<int>(c.anchor);
        // The rect is 200 high; 8 units beyond either edge are allowed for the padding around the
        // glyphs.
        EXPECT_GE(y0, -8.0f);
        EXPECT_LE(y1, 208.0f);
    }
}

TEST(Text, WrapsAtTheRectWidthAndKeepsExplicitBreaks) {
    UiWorld w;
    auto& rt = w.Rect(w.canvas->transform(), "Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 400});
    Text* t = rt.gameObject().AddComponent<Text>();
    t->fontSize = 40;
    t->SetText("one two three four");
    // The rect is 1000 wide, so these words fit on one line and this is the height of a single
    // line.
    float line = t->preferredHeight();
    t->SetText("one\ntwo");
    EXPECT_NEAR(t->preferredHeight(), 2 * line, 1e-3f);
    t->SetText("aaaa bbbb cccc");
    float full = t->preferredWidth();
    // At 0.6 of the full width the three words cannot share a line, so at least one break is
    // needed.
    rt.SetSizeDelta({full * 0.6f, 400});
    auto glyphs = t->Layout();
    // Twelve letters; the two spaces produce no quads.
    ASSERT_EQ(glyphs.size(), 12u);
    // "cccc" moved to the second line: its glyphs sit lower than the first "a".
    EXPECT_LT(glyphs.back().y1, glyphs.front().y0 + 1.0f);
    t->wrap = false;
    glyphs = t->Layout();
    // Back on one line, the bottoms of the first and last letter differ only by their shapes, well
    // within 12 units.
    EXPECT_NEAR(glyphs.back().y0, glyphs.front().y0, 12.0f);
}

TEST(Text, DecodesUtf8AndReplacesBrokenBytes) {
    UiWorld w;
    auto& rt = w.Rect(w.canvas->transform(), "Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 100});
    Text* t = rt.gameObject().AddComponent<Text>();
    // The two-byte form of U+00E9: the low five bits of C3 give 3 and the low six bits of A9 give
    // 0x29, and 3 * 64 + 0x29 = 0xE9.
    t->SetText("\xC3\xA9");
    auto one = t->Layout();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].codepoint, 0xE9u);
    // The literal is split because a hex escape takes in all hex digits that follow, and the b
    // would become part of it. FF cannot occur in UTF-8, and E2 82 begins a three-byte sequence
    // that the string ends too early.
    t->SetText("a\xFF"
               "b\xE2\x82");
    auto broken = t->Layout();
    // The glyphs are a, the mark for FF, b, and one mark each for E2 and 82: a broken sequence is
    // replaced byte by byte.
    ASSERT_EQ(broken.size(), 5u);
    EXPECT_EQ(broken[1].codepoint, 0xFFFDu);
    EXPECT_EQ(broken[4].codepoint, 0xFFFDu);
}

TEST(Text, OutlineDrawsUnderTheLettersAndFadesWithThem) {
    UiWorld w;
    auto& rt = w.Rect(w.canvas->transform(), "Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100});
    Text* t = rt.gameObject().AddComponent<Text>();
    t->SetText("AB");
    t->effect = TextEffect::Outline;
    const UiBatcher& b = w.ui.Build(w.world);
    // Two letters, each drawn once as outline and once as face, with six vertices apiece.
    ASSERT_EQ(b.vertices().size(), 4u * 6u);
    // The front vertex belongs to an outline and the back one to a face, which proves the drawing
    // order. The lower edge value lets the outline reach further out than the letter itself.
    EXPECT_LT(b.vertices().front().sdfEdge, b.vertices().back().sdfEdge);
    EXPECT_LT(b.vertices().front().r, 64);
    EXPECT_EQ(b.vertices().back().r, 255);
    t->color.a = 0.5f;
    const UiBatcher& faded = w.ui.Build(w.world);
    // Half of 255 is 127.5, which rounds up to 128. The outline has to fade along with the letter
    // and ends up fainter still.
    EXPECT_EQ(faded.vertices().back().a, 128);
    EXPECT_LT(faded.vertices().front().a, 128);
    t->effect = TextEffect::None;
    EXPECT_EQ(w.ui.Build(w.world).vertices().size(), 2u * 6u);
}

TEST(Labels, ListsActiveLabelsByPathInDrawingOrder) {
    UiWorld w;
    auto& hud = w.Rect(w.canvas->transform(), "Hud", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Puts a text object under the given parent and returns it, so that the caller can hide or
    // disable it.
    auto label = [&](Transform& parent, const std::string& name, const std::string& text) {
        auto& rt = w.Rect(parent, name, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50});
        Text* t = rt.gameObject().AddComponent<Text>();
        t->SetText(text);
        return t;
    };
    label(hud, "Place", "3");
    auto& row = w.Rect(hud, "Row", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label(row, "Name", "Ana");
    // Same parent and same name as the label before it, so the path alone is not unique; the
    // second one is listed with #2 at the end.
    label(row, "Name", "Bo");
    label(hud, "Hidden", "x")->gameObject().SetActive(false);
    label(hud, "Off", "y")->SetEnabled(false);
    auto labels = w.ui.LabelTexts(w.world);
    using P = std::pair<std::string, std::string>;
    // The order follows the hierarchy: Place comes first, then the children of Row. The inactive
    // and the disabled label are left out altogether.
    EXPECT_EQ(labels, (std::vector<P>{
                          {"Canvas/Hud/Place", "3"}, {"Canvas/Hud/Row/Name", "Ana"}, {"Canvas/Hud/Row/Name#2", "Bo"}}));
}

} // namespace
