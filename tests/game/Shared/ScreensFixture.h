#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/EventSystem/IGameEventListener.h"
#include "game/Core/UI/UIManager.h"
#include "game/Shared/RizevOdererButton.h"
#include "tests/game/Shared/ServicesFixture.h"

#include <memory>
#include <string>

namespace screens_tests {

/// Counts the raises of one event.
struct RaiseCounter : RizevOderer::Core::IGameEventListener {
    std::shared_ptr<RizevOderer::Core::GameEvent> event = std::make_shared<RizevOderer::Core::GameEvent>();
    int raises = 0;
    RaiseCounter() { event->AddListener(this); }
    ~RaiseCounter() override { event->RemoveListener(this); }
    void OnEventRaised() override { ++raises; }
};

/// The services, the UI system on a 1080 x 1920 screen whose canvas units are pixels, and a UI manager over
/// a view layer. Buttons are 100-pixel squares placed where a test taps them.
struct ScreensWorld : services_tests::ServicesWorld {
    engine::UiSystem& ui;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* layer = nullptr;
    RizevOderer::Core::UIManager* manager = nullptr;

    ScreensWorld() : ui(world.AddSystem<engine::UiSystem>()) {
        engine::Screen::SetSize(1080, 1920);
        canvas = Make("Canvas");
        canvas->AddComponent<engine::Canvas>();
        layer = Rect("ViewLayer", canvas);
        layer->GetComponent<engine::RectTransform>()->Stretch();
        manager = Make("UIManager")->AddComponent<RizevOderer::Core::UIManager>();
        manager->m_Canvas = canvas->GetComponent<engine::Canvas>();
        manager->m_Root = canvas->GetComponent<engine::RectTransform>();
        manager->m_ViewLayer = layer->GetComponent<engine::RectTransform>();
    }
    engine::GameObject* Rect(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = Make(name);
        go->UseTransform<engine::RectTransform>().SetParent(&parent->transform(), false);
        return go;
    }
    /// A full-screen view on its own object under the view layer, hidden until it is shown (so that its
    /// fields are set before it first wakes, as scene data sets them).
    template <class T> T* AddView(const std::string& name) {
        engine::GameObject* go = Rect(name, layer);
        go->GetComponent<engine::RectTransform>()->Stretch();
        go->SetActive(false);
        return go->AddComponent<T>();
    }
    /// A button widget with its flow button, a 100-pixel square with its lower-left corner at (x, y).
    template <class B = RizevOderer::Runner::RizevOdererButton>
    B* Button(const std::string& name, engine::GameObject* parent, float x, float y) {
        engine::GameObject* go = Rect(name, parent);
        auto* rt = go->GetComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({100, 100});
        rt->SetAnchoredPosition({x, y});
        go->AddComponent<engine::Image>();
        auto* widget = go->AddComponent<engine::Button>();
        // Inactive while it is put together, so that it wakes with its widget set.
        go->SetActive(false);
        auto* button = go->AddComponent<B>();
        button->m_Button = widget;
        go->SetActive(true);
        return button;
    }
    void Tap(float x, float y) {
        ui.HandlePointer(0, {x, y}, engine::TouchPhase::Began);
        ui.HandlePointer(0, {x, y}, engine::TouchPhase::Ended);
    }
    /// Taps the middle of a button made by Button().
    void Tap(const RizevOderer::Runner::RizevOdererButton* button) {
        auto corners = button->gameObject().GetComponent<engine::RectTransform>()->worldCorners();
        Tap((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    }
    /// Past the audio manager's first interval (the last-play time starts at 0), so the next click sounds.
    void LetSoundsPlay() { RunFrames(10); }
};

} // namespace screens_tests
