// A world label passing behind a translucent screen panel is hidden there and only there: the pixels
// under the panel are those of the same frame without the label, while the rest of the label draws as
// it always does. A panel fainter than 5 % (a soft edge, an invisible touch catcher) keeps nothing out.
#include "tests/engine/ui/UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/HeadlessGraphics.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int k_Width = 540, k_Height = 960;

/// A camera looking down +z at a solid red world label that fills the middle of the screen, and a
/// screen canvas with one dark blue panel over the left half of that middle (pixels x 0..270,
/// y 280..680, origin bottom-left).
struct LabelBehindPanel {
    testing_support::TestWorld tw;
    RenderSystem* render = nullptr;
    GameObject* label = nullptr;
    Image* panel = nullptr;
    std::string error;

    LabelBehindPanel() {
        Screen::SetSize(k_Width, k_Height);
        auto out = HeadlessGraphics::Create(k_Width, k_Height, error);
        if (!out) return;
        render = &tw.world.AddSystem<RenderSystem>();
        if (!render->AttachOutput(std::move(out))) render = nullptr;
        tw.world.AddSystem<UiSystem>();
        GameObject* cam = tw.Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->fog = false;

        label = tw.Make("Label");
        label->transform().SetPosition({0, 0, 5});
        auto* world = label->AddComponent<Canvas>();
        world->renderMode = RenderMode::WorldSpace;
        world->rectTransform().SetSizeDelta({300, 300});
        world->rectTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
        label->AddComponent<Image>()->color = Color(1, 0, 0, 1);

        // The screen canvas is 1080 x 1920 units over 540 x 960 pixels.
        GameObject* screen = tw.Make("Hud");
        auto* canvas = screen->AddComponent<Canvas>();
        auto& rt = tw.Make("Panel")->UseTransform<RectTransform>();
        rt.SetParent(&canvas->transform(), false);
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta({540, 800});
        rt.SetAnchoredPosition({0, 560});
        panel = rt.gameObject().AddComponent<Image>();
    }

    /// One frame's RGBA pixels, rows from the bottom.
    std::vector<uint8_t> Frame() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        tw.RunFrames(1);
        EXPECT_TRUE(render->ReadPixels(px, w, h));
        EXPECT_EQ(w, k_Width);
        EXPECT_EQ(h, k_Height);
        return px;
    }
};

/// Pixels of [x0, x1) x [y0, y1) whose colour differs at all between two frames.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) {
    if (a.size() != b.size() || a.size() < static_cast<size_t>(k_Width * k_Height * 4)) return -1;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            size_t i = (static_cast<size_t>(y) * k_Width + static_cast<size_t>(x)) * 4u;
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
        }
    return n;
}

TEST(WorldLabelUnderPanel, IsHiddenUnderAPanelAtLeastFivePercentOpaqueAndUnchangedBesideIt) {
    struct Case {
        float panelAlpha;
        bool labelShowsThrough;
    };
    const Case cases[] = {
        {0.72f, false}, // the power-up panel's own look
        {0.06f, false}, // just over the mark
        {0.04f, true},  // fainter than 5 %: not a panel, the label draws
    };
    for (const Case& c : cases) {
        LabelBehindPanel w;
        ASSERT_NE(w.render, nullptr) << w.error;
        w.panel->color = Color(0.06f, 0.08f, 0.14f, c.panelAlpha);
        std::vector<uint8_t> with = w.Frame();
        w.label->SetActive(false);
        std::vector<uint8_t> without = w.Frame();

        // The label's square spans about x 21..519, y 231..729; the panel covers its left half.
        int under = Differing(with, without, 30, 300, 250, 660);
        if (c.labelShowsThrough)
            EXPECT_EQ(under, 220 * 360) << "alpha " << c.panelAlpha << ": the label shows through everywhere";
        else
            EXPECT_EQ(under, 0) << "alpha " << c.panelAlpha << ": the label is hidden under the panel";
        // Beside the panel the label is drawn, solid red, as without any panel.
        EXPECT_EQ(Differing(with, without, 290, 300, 510, 660), 220 * 360) << "alpha " << c.panelAlpha;
        size_t i = (static_cast<size_t>(480) * k_Width + 400u) * 4u;
        EXPECT_EQ(with[i], 255);
        EXPECT_EQ(with[i + 1], 0);
        EXPECT_EQ(with[i + 2], 0);
    }
}

} // namespace
