/*
 * Renders a small canvas off-screen and judges the result by its pixels. SetUp builds the world,
 * the output and the widgets; Draw runs a frame and copies the image into pixels, width and
 * height; At and Ink then read that copy, so they describe the last Draw and need one before them.
 * Layout is in canvas units of 1080 x 1920 while the image is 540 x 960, so lookups halve their
 * coordinates.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/HeadlessGraphics.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

namespace {

struct Rgba {
    int r, g, b;
};

/// A 540 x 960 off-screen frame with a test canvas: a card, a filled bar, a label and a button.
class UiPicture : public ::testing::Test {
  protected:
    testing_support::TestWorld tw;
    RenderSystem* render = nullptr;
    Canvas* canvas = nullptr;
    Image* fill = nullptr;
    Button* button = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        std::string error;
        auto out = HeadlessGraphics::Create(540, 960, error);
        ASSERT_TRUE(out) << error;
        render = &tw.world.AddSystem<RenderSystem>();
        // The output is moved into the renderer, so out must not be used afterwards. A fatal
        // failure in SetUp keeps the test body from running, which lets the tests use the pointers
        // set here unchecked.
        ASSERT_TRUE(render->AttachOutput(std::move(out)));
        tw.world.AddSystem<UiSystem>();
        // Must equal the size of the output above, since the tests pass pointer positions and read
        // pixels in the same 540 x 960 grid.
        Screen::SetSize(540, 960);
        GameObject* cam = tw.Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->fog = false;

        canvas = tw.Make("Canvas")->AddComponent<Canvas>();
        // Centred on (540, 960), the card covers x 90..990 and y 410..1510; the positions of its
        // children and the pixels the tests sample follow from these edges.
        Image* card = Add<Image>("Card", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {900, 1100});
        card->SetSprite("RoundedPanel");
        card->imageType = ImageType::Sliced;
        card->color = Color(0.1f, 0.12f, 0.2f, 0.8f);
        // Hung from the card's top edge: 1510 - 120 puts the centre at y 1390, so the box is x
        // 140..940, y 1330..1450, the one the test scans for ink.
        Text* title = Add<Text>("Title", card->transform(), {0.5f, 1}, {0, -120}, {800, 120});
        title->SetText("Level 3");
        title->fontSize = 96;

        Image* track = Add<Image>("Track", card->transform(), {0.5f, 0.5f}, {0, 150}, {700, 70});
        track->color = Color(0.05f, 0.05f, 0.08f, 1);
        fill = Add<Image>("Fill", track->transform(), {0.5f, 0.5f}, {0, 0}, {700, 70});
        fill->imageType = ImageType::Filled;
        fill->SetFillAmount(0.6f);
        fill->color = Color(1.0f, 0.8f, 0.1f, 1);

        // Measured from the card's bottom edge: 410 + 260 = 670, so the face covers x 260..820, y
        // 580..760.
        Image* face = Add<Image>("Play", card->transform(), {0.5f, 0}, {0, 260}, {560, 180});
        face->SetSprite("RoundedButton");
        face->imageType = ImageType::Sliced;
        face->color = Color(0.2f, 0.75f, 0.3f, 1);
        button = face->gameObject().AddComponent<Button>();
        Text* label = Add<Text>("Label", face->transform(), {0.5f, 0.5f}, {0, 0}, {560, 180});
        label->SetText("Play");
        label->fontSize = 80;
    }

    // Both anchors sit on one point of the parent, so nothing stretches: size is the widget's real
    // size and pos its offset from that point. The RectTransform has to be in place before the
    // layout calls and the component that uses it.
    template <class T> T* Add(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* go = tw.Make(name);
        auto& rt = go->UseTransform<RectTransform>();
        rt.SetParent(&parent, false);
        rt.SetAnchorMin(anchor);
        rt.SetAnchorMax(anchor);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return go->AddComponent<T>();
    }

    void Draw(const char* png) {
        tw.RunFrames(1);
        ASSERT_TRUE(render->ReadPixels(pixels, width, height));
        // Every fourth byte is alpha. Forcing it to opaque keeps see-through areas out of the
        // saved PNG and leaves the colours the tests read untouched.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
        PngWriter::Write((std::filesystem::path(::testing::TempDir()) / png).string(), width, height, pixels);
    }
    /// A pixel at canvas units (1080 x 1920 reference, origin bottom-left).
    Rgba At(float cx, float cy) const {
        // No flip of y is needed because the rows are read from the bottom up. At(400, 1110)
        // becomes pixel (200, 555). The position is not range-checked, so it must lie inside the
        // frame.
        int x = static_cast<int>(cx * 0.5f), y = static_cast<int>(cy * 0.5f);
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    /// Counts pixels in a canvas-unit box that are near white and near black.
    std::pair<int, int> Ink(float x0, float y0, float x1, float y1) const {
        int white = 0, dark = 0;
        // The upper bounds are exclusive, so boxes that share an edge do not count a pixel twice.
        for (int y = static_cast<int>(y0 * 0.5f); y < static_cast<int>(y1 * 0.5f); ++y)
            for (int x = static_cast<int>(x0 * 0.5f); x < static_cast<int>(x1 * 0.5f); ++x) {
                size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
                int lum = (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
                // Each comparison adds 0 or 1; mid-tones count as neither white nor dark.
                white += lum > 235;
                dark += lum < 40;
            }
        return {white, dark};
    }
};

TEST_F(UiPicture, FilledBarTextAndButtonAppearWhereLaidOut) {
    Draw("ui_canvas.png");
    // Card centre (540, 960); the track spans x 190..890 at y 1110; 60 % filled up to x 610.
    Rgba filled = At(400, 1110), empty = At(800, 1110);
    // The fill colour (1.0, 0.8, 0.1) is about (255, 204, 26) in bytes, and the bare track adds up
    // to about 46, so the limits leave some slack for blending.
    EXPECT_GT(filled.r, 230);
    EXPECT_GT(filled.g, 180);
    EXPECT_LT(filled.b, 60);
    EXPECT_LT(empty.r + empty.g + empty.b, 60);
    // The button face is green around its label.
    Rgba face = At(300, 670);
    EXPECT_GT(face.g, 150);
    EXPECT_LT(face.r, 90);
    // White letters with a dark outline inside the title's box, none outside the card.
    auto [white, dark] = Ink(140, 1330, 940, 1450);
    EXPECT_GT(white, 300);
    EXPECT_GT(dark, 100);
    EXPECT_EQ(Ink(0, 1800, 1080, 1900).first, 0);
    // The card is translucent: the sky shows through, darkened.
    Rgba card = At(150, 800);
    EXPECT_LT(card.b, 140);
    EXPECT_GT(card.b, 20);
}

TEST_F(UiPicture, PressingTheButtonDarkensIt) {
    Draw("ui_before.png");
    Rgba before = At(300, 670);
    // Pointer positions are screen pixels: (150, 335) is the same spot as At(300, 670). No Ended
    // phase follows, so the button is still held when the next frame is drawn.
    tw.world.GetSystem<UiSystem>()->HandlePointer(0, {150, 335}, TouchPhase::Began);
    Draw("ui_pressed.png");
    Rgba pressed = At(300, 670);
    EXPECT_LT(pressed.g, before.g - 20);
    // x 860 lies past the 60 % mark at 610 but before the track's end at 890, so it turns yellow
    // only if the new amount reaches the picture.
    fill->SetFillAmount(1.0f);
    Draw("ui_full.png");
    Rgba end = At(860, 1110);
    EXPECT_GT(end.r, 230);
}

} // namespace
