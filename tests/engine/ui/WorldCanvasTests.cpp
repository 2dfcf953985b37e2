/*
 * Checks canvases that stand in the world: that they turn to the camera, vanish behind it, draw
 * from far to near and keep their width on the screen within limits. WorldLabel sets up the camera
 * and a label under a turned parent. Some tests inspect the vertices from UiSystem's Build and
 * need no graphics; the others go through Draw, which adds a renderer, runs a frame and returns
 * the pixels to be measured.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/HeadlessGraphics.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace engine;

namespace {

/// A camera at the origin looking down +z and a world-space label (2 x 0.5 units) above a point.
struct WorldLabel {
    testing_support::TestWorld tw;
    Camera* camera;
    Canvas* canvas;
    Image* bar;
    Text* label;

    explicit WorldLabel(Vector3 at) {
        // Matches the size of the output that Draw creates, so screen points from the camera can
        // be used as pixel positions.
        Screen::SetSize(540, 960);
        GameObject* cam = tw.Make("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->fog = false;
        GameObject* holder = tw.Make("Enemy");
        holder->transform().SetPosition(at);
        holder->transform().SetEulerAngles({0, 90, 0}); // the runner turns; its label must not
        GameObject* c = tw.Make("Overhead");
        // The label hangs on the turned holder at its origin: it follows the holder's position but
        // must not inherit its turn.
        c->transform().SetParent(&holder->transform(), false);
        canvas = c->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        auto& rt = canvas->rectTransform();
        rt.SetSizeDelta({200, 50});
        // A hundredth of a unit per canvas unit turns 200 x 50 into 2 x 0.5.
        rt.SetLocalScale({0.01f, 0.01f, 0.01f});
        // The lower 30 % of the canvas, 0.15 units high. With the canvas centred on its point the
        // bar runs from y -0.25 to -0.10, and the text fills the rest up to 0.25.
        bar = Child<Image>("Life", {0, 0}, {1, 0.3f});
        bar->color = Color(0.9f, 0.1f, 0.1f, 1);
        label = Child<Text>("Place", {0, 0.3f}, {1, 1});
        label->SetText("1 st");
        label->fontSize = 34;
    }
    // The anchors are fractions of the canvas, and the zero size delta makes the child fill
    // exactly the area between them. An identity local rotation leaves it to turn only with the
    // canvas.
    template <class T> T* Child(const std::string& name, Vector2 amin, Vector2 amax) {
        GameObject* go = tw.Make(name);
        auto& rt = go->UseTransform<RectTransform>();
        rt.SetParent(&canvas->transform(), false);
        rt.SetAnchorMin(amin);
        rt.SetAnchorMax(amax);
        rt.SetSizeDelta({0, 0});
        rt.SetLocalRotation(Quaternion::Identity());
        return go->AddComponent<T>();
    }
};

/// Draws one frame of the label off-screen and reads its RGBA pixels back (rows from the bottom).
::testing::AssertionResult Draw(WorldLabel& w, std::vector<uint8_t>& px, int& width, int& height) {
    std::string error;
    auto out = HeadlessGraphics::Create(540, 960, error);
    if (!out) return ::testing::AssertionFailure() << error;
    auto& render = w.tw.world.AddSystem<RenderSystem>();
    if (!render.AttachOutput(std::move(out))) return ::testing::AssertionFailure() << "no renderer";
    w.tw.world.AddSystem<UiSystem>();
    w.tw.RunFrames(1);
    if (!render.ReadPixels(px, width, height)) return ::testing::AssertionFailure() << "no pixels";
    return ::testing::AssertionSuccess();
}

TEST(WorldCanvas, FacesTheCameraAndIsSkippedBehindIt) {
    WorldLabel w({0, 0, 10});
    auto& ui = w.tw.world.AddSystem<UiSystem>();
    w.camera->transform().SetEulerAngles({0, 20, 0});
    // Build alone has to turn the canvas: no frame is run before the rotations are compared.
    const UiBatcher& b = ui.Build(w.tw.world);
    EXPECT_FALSE(b.vertices().empty());
    EXPECT_TRUE(testing_support::Near(w.canvas->transform().rotation(), w.camera->transform().rotation()));
    // Not raycast: presses go to screen canvases only.
    EXPECT_TRUE(ui.RaycastAll({270, 480}).empty());
    // Moves the parent, and the canvas with it, behind the camera at the origin.
    w.canvas->transform().parent()->SetPosition({0, 0, -5});
    EXPECT_TRUE(ui.Build(w.tw.world).vertices().empty());
}

// Overlapping see-through canvases blend correctly only from back to front, so depth must decide
// the order and not the time of creation.
TEST(WorldCanvas, FarLabelsDrawBeforeNearOnes) {
    WorldLabel near({0, 0, 5});
    GameObject* far = near.tw.Make("Far");
    far->transform().SetPosition({0, 0, 30});
    auto* farCanvas = far->AddComponent<Canvas>();
    farCanvas->renderMode = RenderMode::WorldSpace;
    farCanvas->rectTransform().SetSizeDelta({100, 100});
    farCanvas->rectTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    Image* farImage = far->AddComponent<Image>();
    farImage->color = Color(0, 0, 1, 1);
    auto& ui = near.tw.world.AddSystem<UiSystem>();
    const UiBatcher& b = ui.Build(near.tw.world);
    ASSERT_FALSE(b.vertices().empty());
    // The far canvas (created last, blue) comes first; the near bar (red) after it.
    EXPECT_EQ(b.vertices().front().b, 255);
    EXPECT_EQ(b.vertices().back().b, 255) << "the near label's text is white";
    // The far image is a single quad, vertices 0 to 5, which makes 6 the first vertex of the near
    // canvas. Its bar comes before its text, as they were created.
    EXPECT_LT(b.vertices()[6].b, 60) << "then the near red bar";
}

TEST(WorldCanvas, LabelAndBarAppearAboveTheirPoint) {
    WorldLabel w({0, 0, 6});
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(Draw(w, px, width, height));
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    PngWriter::Write((std::filesystem::path(::testing::TempDir()) / "ui_world_label.png").string(), width, height, px);
    Vector3 s = w.camera->WorldToScreenPoint({0, -0.17f, 6}); // the middle of the red bar
    // Screen points and pixel rows both count from the bottom, so y needs no flip.
    size_t i = (static_cast<size_t>(s.y) * static_cast<size_t>(width) + static_cast<size_t>(s.x)) * 4u;
    EXPECT_GT(px[i], 200);
    EXPECT_LT(px[i + 1], 60);
    int white = 0;
    // The two corners enclose the text's part of the label; starting at y -0.1 leaves out the bar
    // below.
    Vector3 top = w.camera->WorldToScreenPoint({-1, 0.25f, 6}), bottom = w.camera->WorldToScreenPoint({1, -0.1f, 6});
    for (int y = static_cast<int>(bottom.y); y < static_cast<int>(top.y); ++y)
        for (int x = static_cast<int>(top.x); x < static_cast<int>(bottom.x); ++x) {
            size_t k = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
            white += px[k] > 235 && px[k + 1] > 235 && px[k + 2] > 235;
        }
    EXPECT_GT(white, 20);
}

TEST(WorldCanvas, ABoundedLabelKeepsItsDrawnWidthWithinItsShareOfTheScreen) {
    // The red bar spans the label's whole 2-unit width; its widest row of red pixels is the drawn width.
    struct Case {
        float depth;
        float minWidth, maxWidth;
        int expected; // pixels on the 540-pixel-wide screen
    };
    // Pixels per world unit at depth 1, from the 960-pixel height and half of the 60 degree field
    // of view: about 831. Divided by the depth it gives the scale there.
    const float perUnitAt1 = 960.0f / (2.0f * std::tan(30.0f * 3.14159265f / 180.0f));
    // Unbounded, the 2-unit label would measure about 1108 pixels at depth 1.5, 28 at 60 and 83 at
    // 20. The limits are shares of 540 pixels: 0.08 gives 43 and 0.2 gives 108, so only the 83
    // stays as it is. Zero for both switches the limits off, and the screen's edge cuts the label
    // at 540.
    const Case cases[] = {
        {1.5f, 0.08f, 0.2f, 108},                                          // close up: a fifth of the width
        {60.0f, 0.08f, 0.2f, 43},                                          // far away: still readable
        {20.0f, 0.08f, 0.2f, static_cast<int>(2.0f * perUnitAt1 / 20.0f)}, // in between: its true size
        {1.5f, 0.0f, 0.0f, 540},                                           // unbounded: covers the screen
    };
    for (const Case& c : cases) {
        // Draw adds systems to the world, so each case needs a new one.
        WorldLabel w({0, 0, c.depth});
        // Has to stay at 60, since perUnitAt1 is worked out from it.
        w.camera->fieldOfView = 60.0f;
        w.canvas->minScreenWidth = c.minWidth;
        w.canvas->maxScreenWidth = c.maxWidth;
        std::vector<uint8_t> px;
        int width = 0, height = 0;
        ASSERT_TRUE(Draw(w, px, width, height));
        int widest = 0;
        for (int y = 0; y < height; ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < width; ++x) {
                size_t k = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
                // The bar is about (230, 26, 26); the wide margins still accept blended pixels but
                // leave out the white text.
                if (px[k] > 150 && px[k + 1] < 80 && px[k + 2] < 80) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
            // A row without red keeps first at -1 and is skipped. The + 1 counts both end pixels.
            if (first >= 0) widest = std::max(widest, last - first + 1);
        }
        EXPECT_NEAR(widest, c.expected, 2) << "depth " << c.depth;
    }
}

} // namespace
