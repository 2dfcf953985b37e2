// CPU cost of the UI per frame: laying out and building the geometry of a race HUD with a 30-row results
// table, and hit-testing a press over it. Goal: well under 1 ms per frame for both together.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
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

struct Hud {
    World world;
    UiSystem& ui = world.AddSystem<UiSystem>();
    Canvas* canvas = nullptr;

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
        world.RunFrame(1.0f / 60.0f);
    }
};

void BM_BuildHud(benchmark::State& state) {
    Hud hud;
    for (auto _ : state)
        benchmark::DoNotOptimize(hud.ui.Build(hud.world).vertices().size());
    state.counters["vertices"] = static_cast<double>(hud.ui.Build(hud.world).vertices().size());
    state.counters["batches"] = static_cast<double>(hud.ui.Build(hud.world).batches().size());
}
BENCHMARK(BM_BuildHud)->Unit(benchmark::kMicrosecond);

void BM_PressOverHud(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        hud.ui.HandlePointer(0, {540, 240}, TouchPhase::Began);
        hud.ui.HandlePointer(0, {540, 240}, TouchPhase::Ended);
    }
}
BENCHMARK(BM_PressOverHud)->Unit(benchmark::kMicrosecond);

void BM_FrameWithHud(benchmark::State& state) {
    Hud hud;
    for (auto _ : state)
        hud.world.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithHud)->Unit(benchmark::kMicrosecond);

} // namespace
