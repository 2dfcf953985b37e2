// CPU cost of the UI per frame: laying out and building the geometry of a race HUD with a 30-row results
// table, and hit-testing a press over it. Goal: well under 1 ms per frame for both together. And the
// geometry of a field's world-space labels (a badge and a place over every runner) as the field grows:
// the cost per label should stay flat.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

// A world holding a UiSystem and one canvas, filled by the constructor so that a benchmark starts
// with a finished HUD. The order of the members matters: ui is initialised by calling
// world.AddSystem, so world must be declared, and so built, before it.
struct Hud {
    World world;
    UiSystem& ui = world.AddSystem<UiSystem>();
    Canvas* canvas = nullptr;

    // Makes an object, gives it a RectTransform and parents it, then sets the anchors, size and
    // position, and adds the wanted component last. The anchors are fractions of the parent: the
    // columns of a row span 0 to 0.2, 0.2 to 0.7 and 0.7 to 1 of its width, so they meet without
    // overlapping.
    template <class T>
    T* Add(Transform& parent, const std::string& name, Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size) {
        GameObject* go = world.CreateGameObject(name);
        auto& rt = go->UseTransform<RectTransform>();
        rt.SetParent(&parent, false);
        rt.SetAnchorMin(amin);
        rt.SetAnchorMax(amax);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return go->AddComponent<T>();
    }

    Hud() {
        Log::SetEcho(false);
        Screen::SetSize(1080, 2400);
        canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
        Transform& root = canvas->transform();
        Add<Text>(root, "posText", {0, 1}, {0, 1}, {120, -120}, {200, 160})->SetText("12");
        Image* bar = Add<Image>(root, "Progress", {0.5f, 1}, {0.5f, 1}, {0, -80}, {800, 40});
        bar->imageType = ImageType::Filled;
        bar->SetFillAmount(0.4f);
        Image* panel = Add<Image>(root, "Results", {0, 0}, {1, 1}, {0, 0}, {-80, -400});
        panel->SetSprite("RoundedPanel");
        panel->imageType = ImageType::Sliced;
        for (int i = 0; i < 30; ++i) {
            // The rows step down by 55 units and are 50 high, which leaves 5 between neighbours:
            // row 0 sits at -100 and row 29 at -1695.
            float y = -100.0f - 55.0f * static_cast<float>(i);
            Image* row = Add<Image>(panel->transform(), "Row", {0, 1}, {1, 1}, {0, y}, {-40, 50});
            Add<Text>(row->transform(), "Posicion", {0, 0}, {0.2f, 1}, {0, 0}, {0, 0})->SetText(std::to_string(i + 1));
            Add<Text>(row->transform(), "Name", {0.2f, 0}, {0.7f, 1}, {0, 0}, {0, 0})
                ->SetText("Runner " + std::to_string(i));
            Add<Text>(row->transform(), "Time", {0.7f, 0}, {1, 1}, {0, 0}, {0, 0})->SetText("01:23.45");
        }
        Image* next = Add<Image>(panel->transform(), "Next", {0.5f, 0}, {0.5f, 0}, {0, 120}, {500, 160});
        next->SetSprite("RoundedButton");
        next->imageType = ImageType::Sliced;
        next->gameObject().AddComponent<Button>();
        // One frame runs before a benchmark's loop starts, so first-frame work stays out of the
        // timing.
        world.RunFrame(1.0f / 60.0f);
    }
};

// Calls Build directly, without a world frame around it. Reading the vertex count and passing it
// to DoNotOptimize keeps the compiler from dropping the result. The two counters come from further
// builds after the loop, which are not timed.
void BM_BuildHud(benchmark::State& state) {
    Hud hud;
    for (auto _ : state)
        benchmark::DoNotOptimize(hud.ui.Build(hud.world).vertices().size());
    state.counters["vertices"] = static_cast<double>(hud.ui.Build(hud.world).vertices().size());
    state.counters["batches"] = static_cast<double>(hud.ui.Build(hud.world).batches().size());
}
BENCHMARK(BM_BuildHud)->Unit(benchmark::kMicrosecond);

// One iteration is a press and its release by pointer 0 at the same point, so the figure covers
// both calls and no press is left open for the next iteration.
void BM_PressOverHud(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        hud.ui.HandlePointer(0, {540, 240}, TouchPhase::Began);
        hud.ui.HandlePointer(0, {540, 240}, TouchPhase::Ended);
    }
}
BENCHMARK(BM_PressOverHud)->Unit(benchmark::kMicrosecond);

// Times RunFrame as a whole on the same HUD, so the figure also holds what the world does around
// its UI. BM_BuildHud is the one to read for the geometry alone.
void BM_FrameWithHud(benchmark::State& state) {
    Hud hud;
    for (auto _ : state)
        hud.world.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithHud)->Unit(benchmark::kMicrosecond);

/// A camera behind a field of runners, each with the opponents' overhead label: a world canvas with a
/// badge and a place text, bounded on screen as the game's are.
struct Field {
    World world;
    // Without an output: only for its camera list, as in the game.
    RenderSystem& render = world.AddSystem<RenderSystem>();
    UiSystem& ui = world.AddSystem<UiSystem>();

    explicit Field(int runners) {
        Log::SetEcho(false);
        Screen::SetSize(540, 960);
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 3, -6});
        for (int i = 0; i < runners; ++i) {
            GameObject* runner = world.CreateGameObject("Enemy");
            // The runners stand in rows of ten, one unit apart: i = 0 is at x -4.5, z 2, i = 9 at
            // x 4.5, z 2, and i = 10 starts the next row at x -4.5, z 3. A larger field therefore
            // grows away from the camera, not sideways.
            runner->transform().SetPosition({static_cast<float>(i % 10) - 4.5f, 0, 2.0f + static_cast<float>(i / 10)});
            GameObject* overhead = world.CreateGameObject("Overhead");
            overhead->transform().SetParent(&runner->transform(), false);
            auto* canvas = overhead->AddComponent<Canvas>();
            canvas->renderMode = RenderMode::WorldSpace;
            canvas->minScreenWidth = 0.08f;
            canvas->maxScreenWidth = 0.2f;
            auto& rt = canvas->rectTransform();
            // At a scale of 0.01 the 190 by 74 label measures 1.9 by 0.74 in the runner's units.
            rt.SetSizeDelta({190, 74});
            rt.SetLocalScale({0.01f, 0.01f, 0.01f});
            rt.SetLocalPosition({0, 2.35f, 0});
            Child<Image>(rt, "Badge")->SetSprite("RoundedPanel");
            // The text grows with the field, from three characters at i = 0 to six at i = 2899, so
            // labels are not quite equal in content.
            Child<Text>(rt, "Place")->SetText(std::to_string(i + 2) + "th");
        }
        world.RunFrame(1.0f / 60.0f);
    }
    // Like Hud's Add, but the new rect is stretched over its parent instead of being placed by
    // anchors, so badge and text share the label's area.
    template <class T> T* Child(Transform& parent, const std::string& name) {
        GameObject* go = world.CreateGameObject(name);
        auto& rt = go->UseTransform<RectTransform>();
        rt.SetParent(&parent, false);
        rt.Stretch();
        return go->AddComponent<T>();
    }
};

void BM_BuildWorldLabels(benchmark::State& state) {
    int runners = static_cast<int>(state.range(0));
    Field field(runners);
    for (auto _ : state)
        benchmark::DoNotOptimize(field.ui.Build(field.world).vertices().size());
    // The rate flag multiplies the runners by the iterations and divides by the time; the invert
    // flag turns that into seconds per label. With 290 runners and 580 microseconds an iteration
    // it shows 2 microseconds.
    state.counters["per_label"] = benchmark::Counter(
        static_cast<double>(runners), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["vertices"] = static_cast<double>(field.ui.Build(field.world).vertices().size());
}
// Each size is ten times the one before, so a steady per_label across the three runs means the
// cost grows linearly.
BENCHMARK(BM_BuildWorldLabels)->Arg(29)->Arg(290)->Arg(2900)->Unit(benchmark::kMicrosecond);

} // namespace
