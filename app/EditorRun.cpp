#include "app/EditorRun.h"

#include "app/ErrorLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Editor/LevelEditor.h"

#include <csignal>

namespace app {

using RizevOderer::Editor::LevelEditor;

namespace {
// Set from a signal handler, so it can only be a flag; the frame loop reads it.
volatile std::sig_atomic_t g_QuitSignal = 0;
bool g_RecoveryWritten = false;

extern "C" void OnQuitSignal(int) { g_QuitSignal = 1; }

/// A logout or a terminal's ^C ends the run between frames, where the level can still be written.
void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
} // namespace

bool EditorRun::Start(engine::World& world, const CommandLine& options) {
    const std::string& name = *options.edit;
    // Editing mode: only what runs while a level is laid out gets callbacks.
    world.SetPlaying(false);
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(LevelEditor::k_SceneName));
    engine::GameObject* root = world.CreateGameObject("Level Editor");
    auto* editor = root->AddComponent<LevelEditor>();
    std::string dataDir = options.dataDir.value_or(engine::PreferenceStore::DefaultDataDir());
    if (ErrorLine::Reported([&] { return editor->Open(name, dataDir); }, "cannot open level '" + name + "': ")) {
        CatchQuitSignals();
        return true;
    }
    world.DestroyImmediate(root);
    return false;
}

// GameApp::Frame asks this only on a quit event, and a false drops just that request.
bool EditorRun::MayQuit() {
    LevelEditor* editor = LevelEditor::Instance();
    return !editor || editor->MayClose();
}

bool EditorRun::QuitSignalled() {
    if (!g_QuitSignal) return false;
    if (!g_RecoveryWritten) {
        g_RecoveryWritten = true;
        if (LevelEditor* editor = LevelEditor::Instance()) editor->WriteRecovery();
    }
    return true;
}

std::optional<nlohmann::ordered_json> EditorRun::Summary() {
    const LevelEditor* editor = LevelEditor::Instance();
    if (!editor) return std::nullopt;
    nlohmann::ordered_json j;
    j["level"] = editor->levelName();
    j["objects"] = editor->state().Entries.size();
    int selected = editor->selected();
    // A negative index means no selection. The upper bound keeps the access below inside the list.
    if (selected >= 0 && selected < static_cast<int>(editor->state().Entries.size())) {
        const auto& entry = editor->state().Entries[static_cast<size_t>(selected)];
        nlohmann::ordered_json s;
        s["index"] = selected;
        s["template"] = entry.SpawnablePrefab ? entry.SpawnablePrefab->path() : "";
        // Where it stands, snapped as shown; the designer's own spot is the entry's.
        engine::GameObject* copy = editor->view().Copy(selected);
        // Falls back to the entry's stored position when the view has no copy of the object.
        engine::Vector3 at = copy ? copy->transform().position() : entry.Position;
        s["position"] = {at.x, at.y, at.z};
        j["selected"] = s;
    } else {
        j["selected"] = nullptr;
    }
    j["dirty"] = editor->dirty();
    j["undo"] = editor->commands().undoCount();
    j["playing"] = editor->playing();
    j["message"] = editor->message();
    return j;
}

} // namespace app
