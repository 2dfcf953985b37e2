#pragma once
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace ui_test {

/// A world with the UI system and a screen canvas whose units are pixels (1080 x 1920 screen).
struct UiWorld : testing_support::TestWorld {
    engine::UiSystem& ui;
    engine::Canvas* canvas = nullptr;

    explicit UiWorld(int width = 1080, int height = 1920) : ui(world.AddSystem<engine::UiSystem>()) {
        engine::Screen::SetSize(width, height);
        canvas = Make("Canvas")->AddComponent<engine::Canvas>();
    }

    /// A child rect: anchors, pivot, anchored position and size in one call.
    engine::RectTransform& Rect(engine::Transform& parent, const std::string& name, engine::Vector2 anchorMin,
                                engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                                engine::Vector2 size) {
        engine::GameObject* go = Make(name);
        auto& rt = go->UseTransform<engine::RectTransform>();
        rt.SetParent(&parent, false);
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    /// An image at a pixel rectangle (lower-left x, y and size) directly under the canvas.
    engine::Image* Box(const std::string& name, float x, float y, float w, float h,
                       engine::Transform* parent = nullptr) {
        auto& rt = Rect(parent ? *parent : canvas->transform(), name, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
        return rt.gameObject().AddComponent<engine::Image>();
    }
    void Press(int id, engine::Vector2 p) { ui.HandlePointer(id, p, engine::TouchPhase::Began); }
    void Move(int id, engine::Vector2 p) { ui.HandlePointer(id, p, engine::TouchPhase::Moved); }
    void Release(int id, engine::Vector2 p) { ui.HandlePointer(id, p, engine::TouchPhase::Ended); }
    void Tap(engine::Vector2 p, int id = 0) {
        Press(id, p);
        Release(id, p);
    }
};

} // namespace ui_test
