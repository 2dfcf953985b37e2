// The level editor with 200 objects placed: a frame of dragging one of them (the pointer moves, the
// copy follows, its spawnable snaps it, the outline and the panel follow), and letting go (one undo
// step with the whole level before and after).
#include "app/CommandLine.h"
#include "app/EditorRun.h"
#include "app/GameSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/Editor/CameraRig.h"
#include "game/Editor/LevelEditor.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using engine::Vector2;
using engine::Vector3;
using RizevOderer::Editor::LevelEditor;

namespace {

constexpr int k_Objects = 200;
constexpr float k_Dt = 1.0f / 60.0f;

struct EditorWorld {
    engine::World world;
    LevelEditor* editor = nullptr;
    engine::InputSystem* input = nullptr;
    std::string dataDir;

    EditorWorld() {
        engine::Log::SetEcho(false);
        dataDir = (std::filesystem::temp_directory_path() / "boomrush-editor-bench").string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        app::GameSystems::Settings settings;
        settings.dataDir = dataDir;
        settings.audio = engine::AudioSystem::Settings{false, true};
        if (!app::GameSystems::AddTo(world, settings)) return;
        world.SetScreenSize(1280, 720);
        app::CommandLine options;
        options.edit = "Bench";
        options.dataDir = dataDir;
        if (!app::EditorRun::Start(world, options)) return;
        editor = LevelEditor::Instance();
        input = world.GetSystem<engine::InputSystem>();
        const char* kinds[] = {"templates/levels/SpeedGate.json", "templates/levels/Coin.json",
                               "templates/levels/Obstacle.json", "templates/levels/Key.json"};
        for (int i = 0; i < k_Objects; ++i) {
            editor->Drop(kinds[i % 4]);
            editor->MoveSelected(Vector3(static_cast<float>(i % 3) - 1.0f, 0.0f, 2.0f + 0.7f * static_cast<float>(i)));
        }
        editor->Select(-1);
        world.RunFrame(k_Dt);
    }
    ~EditorWorld() {
        engine::Log::SetEcho(true);
        std::filesystem::remove_all(dataDir);
    }
    Vector2 ScreenOf(Vector3 p) {
        Vector3 s = editor->cameraRig()->camera()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    /// Presses on the object nearest the camera's focus (or whatever stands in front of it).
    bool Press() {
        int index = -1;
        for (int i = 0; i < k_Objects; ++i)
            if (editor->state().Entries[static_cast<size_t>(i)].Position.z >= 20.0f) {
                index = i;
                break;
            }
        auto box = editor->view().BoundsOf(index);
        if (!box) return false;
        input->Inject(0, ScreenOf(box->center), engine::TouchPhase::Began);
        world.RunFrame(k_Dt);
        return editor->selected() >= 0;
    }
};

void BM_DragFrameWith200Objects(benchmark::State& state) {
    EditorWorld w;
    if (!w.editor || !w.Press()) {
        state.SkipWithError("the editor did not open or the press missed");
        return;
    }
    Vector2 start = w.ScreenOf(Vector3(0, 0, 20));
    int i = 0;
    for (auto _ : state) {
        // Side to side across the track, so that every frame moves the copy and snaps it again.
        float dx = static_cast<float>(i++ % 40) * 6.0f - 120.0f;
        w.input->Inject(0, {start.x + dx, start.y}, engine::TouchPhase::Moved);
        w.world.RunFrame(k_Dt);
    }
    state.counters["objects"] = static_cast<double>(w.editor->state().Entries.size());
}
BENCHMARK(BM_DragFrameWith200Objects)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_DragReleaseWith200Objects(benchmark::State& state) {
    EditorWorld w;
    if (!w.editor) {
        state.SkipWithError("the editor did not open");
        return;
    }
    w.editor->Select(100);
    int i = 0;
    for (auto _ : state) {
        // What letting go of a drag does: one step with the level before and after, the copy placed
        // and snapped in the frame.
        w.editor->MoveSelected(Vector3(static_cast<float>(i++ % 2) * 2.0f - 1.0f, 0.0f, 40.0f));
        w.world.RunFrame(k_Dt);
    }
    state.counters["undo"] = static_cast<double>(w.editor->commands().undoCount());
}
BENCHMARK(BM_DragReleaseWith200Objects)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
