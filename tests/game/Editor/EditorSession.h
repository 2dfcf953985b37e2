#pragma once
#include "app/CommandLine.h"
#include "app/EditorRun.h"
#include "app/GameSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/Editor/CameraRig.h"
#include "game/Editor/LevelEditor.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace testing_support {

using engine::Vector2;
using engine::Vector3;
using RizevOderer::Editor::LevelEditor;
using RizevOderer::Editor::LevelView;

/// The binary's systems and an editor opened on one level, in a 1280 x 720 screen.
struct EditorSession {
    testing_support::TestWorld tw;
    LevelEditor* editor = nullptr;
    bool opened = false;

    EditorSession(const std::string& dataDir, const std::string& level) {
        app::GameSystems::Settings settings;
        settings.dataDir = dataDir;
        settings.audio = engine::AudioSystem::Settings{false, true};
        EXPECT_TRUE(app::GameSystems::AddTo(tw.world, settings));
        tw.world.SetScreenSize(1280, 720);
        app::CommandLine options;
        options.edit = level;
        options.dataDir = dataDir;
        opened = app::EditorRun::Start(tw.world, options);
        editor = LevelEditor::Instance();
        tw.RunFrames(1);
    }
    engine::InputSystem& input() { return *tw.world.GetSystem<engine::InputSystem>(); }
    engine::Camera& camera() { return *editor->cameraRig()->camera(); }
    Vector2 ScreenOf(Vector3 world) {
        Vector3 s = camera().WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector3 CopyPosition(int index) { return editor->view().Copy(index)->transform().position(); }
    int FirstOf(const std::string& templateName) {
        const auto& entries = editor->state().Entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].SpawnablePrefab->path().find(templateName) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    /// A key goes down (or up) in the next frame, which runs.
    void Key(const std::string& name, bool down) {
        std::istringstream text(std::to_string(tw.world.frameCount()) + " key " + name + (down ? " 1\n" : " 0\n"));
        std::string error;
        auto script = engine::TouchScript::Parse(text, "keys", error);
        ASSERT_TRUE(script) << error;
        input().SetScript(std::move(*script));
        tw.RunFrames(1);
    }
    /// A press and release at one screen point, a frame each.
    void Tap(Vector2 at) {
        input().Inject(0, at, engine::TouchPhase::Began);
        tw.RunFrames(1);
        input().Inject(0, at, engine::TouchPhase::Ended);
        tw.RunFrames(1);
    }
    /// A press at `from`, moved to `to` in `steps` frames and let go there.
    void Stroke(Vector2 from, Vector2 to, int steps = 3) {
        input().Inject(0, from, engine::TouchPhase::Began);
        tw.RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(steps);
            input().Inject(0, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, engine::TouchPhase::Moved);
            tw.RunFrames(1);
        }
        input().Inject(0, to, engine::TouchPhase::Ended);
        tw.RunFrames(1);
    }
    /// The screen point of the middle of the panel's widget at `path` (say "Editor Panel/Card/Coin").
    Vector2 Widget(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_TRUE(go) << path;
        if (!go) return {};
        auto* rect = dynamic_cast<engine::RectTransform*>(&go->transform());
        auto c = rect->worldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    /// Presses on the copy of entry `index`, drags so that it lands at `target` (before snapping) and
    /// lets go, a frame for each step.
    void Drag(int index, Vector3 target, int steps = 4) {
        Vector2 press = ScreenOf(editor->view().BoundsOf(index)->center);
        Vector3 start = editor->state().Entries[static_cast<size_t>(index)].Position;
        auto ground = LevelView::GroundPoint(camera(), press);
        ASSERT_TRUE(ground);
        Vector3 offset(start.x - ground->x, 0, start.z - ground->z);
        input().Inject(0, press, engine::TouchPhase::Began);
        tw.RunFrames(1);
        Vector2 to{};
        for (int i = 1; i <= steps; ++i) {
            float f = static_cast<float>(i) / static_cast<float>(steps);
            Vector3 way = start + (target - start) * f;
            to = ScreenOf(Vector3(way.x - offset.x, 0, way.z - offset.z));
            input().Inject(0, to, engine::TouchPhase::Moved);
            tw.RunFrames(1);
        }
        input().Inject(0, to, engine::TouchPhase::Ended);
        tw.RunFrames(2);
    }
};

} // namespace testing_support
