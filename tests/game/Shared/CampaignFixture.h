#pragma once
#include "app/Registration.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Core/Data/SceneRef.h"
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/UI/UIManager.h"
#include "game/Runner/SaveManager.h"
#include "game/Shared/AudioManager.h"
#include "game/Shared/RizevOdererButton.h"
#include "game/Shared/SequenceManager.h"
#include "tests/game/Core/FlowFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RizevOderer::Gameplay {
/// Reaches the sequence manager's state actions, which only its own states call.
struct SequenceManagerProbe {
    static void WinScreen(SequenceManager& s, const std::shared_ptr<Core::IState>& level) {
        s.OnWinScreenDisplayed(level);
    }
    static const std::vector<std::shared_ptr<Core::IState>>& LevelStates(const SequenceManager& s) {
        return s.m_LevelStates;
    }
};
} // namespace RizevOderer::Gameplay

namespace campaign_tests {

using RizevOderer::Gameplay::SequenceManager;

/// A boot scene with a save manager, a view manager (without views unless a test adds them) and a sequence
/// manager whose five events are made here; levels are scenes written into the world's own content folder.
struct CampaignWorld : flow_tests::FlowWorld {
    engine::PreferenceStore* store = nullptr;
    std::shared_ptr<RizevOderer::Core::GameEvent> continueEvent = std::make_shared<RizevOderer::Core::GameEvent>();
    std::shared_ptr<RizevOderer::Core::GameEvent> backEvent = std::make_shared<RizevOderer::Core::GameEvent>();
    std::shared_ptr<RizevOderer::Core::GameEvent> winEvent = std::make_shared<RizevOderer::Core::GameEvent>();
    std::shared_ptr<RizevOderer::Core::GameEvent> loseEvent = std::make_shared<RizevOderer::Core::GameEvent>();
    std::shared_ptr<RizevOderer::Core::GameEvent> pauseEvent = std::make_shared<RizevOderer::Core::GameEvent>();
    SequenceManager* sequence = nullptr;
    RizevOderer::Runner::SaveManager* save = nullptr;
    engine::GameObject* viewRoot = nullptr;
    engine::AudioSystem* audioSystem = nullptr;
    engine::AudioSource* music = nullptr;
    RizevOderer::Runner::AudioManager* audio = nullptr;

    CampaignWorld() {
        app::RegisterAllTypes();
        store = &world.AddSystem<engine::PreferenceStore>();
        engine::Scene& boot = world.CreateScene("Boot");
        world.SetActiveScene(boot);
        save = Make("SaveManager")->AddComponent<RizevOderer::Runner::SaveManager>();
        audioSystem = &world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Settings{false, true});
        engine::GameObject* audioObject = Make("AudioManager");
        audioObject->SetActive(false);
        music = audioObject->AddComponent<engine::AudioSource>();
        music->SetPlayOnAwake(false);
        audio = audioObject->AddComponent<RizevOderer::Runner::AudioManager>();
        audio->m_MusicSource = music;
        audio->m_EffectSource = audioObject->AddComponent<engine::AudioSource>();
        audio->m_Sounds = {{RizevOderer::Runner::SoundID::MenuMusic,
                            engine::AudioClip::Create("music", 22050, 1, std::vector<std::int16_t>(22050, 0))}};
        audioObject->SetActive(true);
        viewRoot = Make("Views");
        auto* ui = Make("UIManager")->AddComponent<RizevOderer::Core::UIManager>();
        ui->m_Root = &viewRoot->UseTransform<engine::RectTransform>();
        ui->m_ViewLayer = ui->m_Root;
        ui->m_Canvas = viewRoot->AddComponent<engine::Canvas>();
    }

    /// Level i is scene "L<i>" (a scene that logs its life), or the given entries.
    SequenceManager* Boot(int levels, float splashDelay = 0.0f,
                          std::vector<std::shared_ptr<RizevOderer::Core::AbstractLevelData>> entries = {},
                          std::vector<std::shared_ptr<engine::Template>> levelManagers = {}) {
        for (int i = 0; i < levels; ++i) {
            WriteScene("L" + std::to_string(i));
            auto ref = std::make_shared<RizevOderer::Core::SceneRef>();
            ref->m_ScenePath = "L" + std::to_string(i);
            entries.push_back(ref);
        }
        sequence = Make("SequenceManager")->AddComponent<SequenceManager>();
        sequence->m_Levels = std::move(entries);
        sequence->m_LevelManagers.assign(levelManagers.begin(), levelManagers.end());
        sequence->m_ContinueEvent = continueEvent;
        sequence->m_BackEvent = backEvent;
        sequence->m_WinEvent = winEvent;
        sequence->m_LoseEvent = loseEvent;
        sequence->m_PauseEvent = pauseEvent;
        sequence->m_SplashDelay = splashDelay;
        sequence->Initialize();
        return sequence;
    }
    /// A view of type V under the view root with a gold label, an XP slider and a button in the fields the
    /// HUD and the level-complete card use.
    template <class V> V* AddView(const std::string& name) {
        engine::GameObject* go = Make(name);
        // Asleep until its controls are set; the view manager keeps it hidden until it is shown.
        go->SetActive(false);
        go->transform().SetParent(&viewRoot->transform(), false);
        go->UseTransform<engine::RectTransform>();
        V* view = go->AddComponent<V>();
        auto child = [&](const std::string& childName) {
            engine::GameObject* c = Make(childName);
            c->UseTransform<engine::RectTransform>();
            c->transform().SetParent(&go->transform(), false);
            return c;
        };
        view->m_GoldText = child("Gold")->template AddComponent<engine::Text>();
        view->m_XpSlider = child("Xp")->template AddComponent<engine::Slider>();
        engine::GameObject* button = child("Button");
        auto* rizevButton = button->AddComponent<RizevOderer::Runner::RizevOdererButton>();
        rizevButton->m_Button = button->AddComponent<engine::Button>();
        if constexpr (requires { view->m_PauseButton; }) view->m_PauseButton = rizevButton;
        if constexpr (requires { view->m_NextButton; }) view->m_NextButton = rizevButton;
        return view;
    }
    std::string State() const { return sequence->FlowStateName(); }
    /// Steps frames until the flow stands in `role` (at most `maxFrames`), and one more, in which the
    /// state's action runs; whether it got there.
    bool RunUntil(const std::string& role, int maxFrames = 40) {
        for (int i = 0; i < maxFrames && State() != role; ++i)
            RunFrames(1);
        if (State() != role) return false;
        RunFrames(1);
        return State() == role;
    }
    /// Raises an event and steps until the flow stands in `role`.
    bool Press(RizevOderer::Core::AbstractGameEvent& event, const std::string& role) {
        event.Raise();
        return RunUntil(role);
    }
    /// From the splash to level `index`'s gameplay, through the menus.
    bool PlayLevel(int index) {
        if (!RunUntil("MainMenu") && !RunUntil("LevelSelect")) return false;
        if (State() == "MainMenu" && !Press(*continueEvent, "LevelSelect")) return false;
        sequence->SetStartingLevel(index);
        return Press(*continueEvent, "Gameplay " + std::to_string(index));
    }
    std::vector<std::string> Loaded() const {
        std::vector<std::string> out;
        for (auto& n : SceneNames())
            if (n != "DontDestroyOnLoad") out.push_back(n);
        return out;
    }
};

} // namespace campaign_tests
