#pragma once
#include "game/Core/Data/AbstractLevelData.h"
#include "game/Core/EventSystem/AbstractGameEvent.h"
#include "game/Core/Singleton/AbstractSingleton.h"
#include "game/Core/StateMachine/IFlowStateSource.h"
#include "game/Core/StateMachine/IState.h"
#include "game/Core/StateMachine/StateMachine.h"
#include "game/Core/Utils/SceneController.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace RizevOderer::Gameplay {

/// The campaign's conductor: one state graph for the whole game (splash, main menu, level select, and per
/// level a load, gameplay, win, lose and pause state with their ways out), moved only by its five events.
/// Level scenes come and go beside the boot scene; the states and links live as long as this component.
class SequenceManager : public Core::AbstractSingleton<SequenceManager>, public Core::IFlowStateSource {
  public:
    BR_COMPONENT(SequenceManager)
    SequenceManager();
    ~SequenceManager() override;
    void Fields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

    /// Builds the graph and starts it on the splash screen. Once only.
    void Initialize();
    /// Points level select's continue link at level `index` (and its back link at the main menu). An index
    /// outside the level list is an error line, and the links stay as they were.
    void SetStartingLevel(int index);
    const std::vector<std::shared_ptr<Core::AbstractLevelData>>& Levels() const { return m_Levels; }

    /// The load state of the level whose gameplay started last; none before.
    const std::shared_ptr<Core::IState>& CurrentLevel() const { return m_CurrentLevel; }
    /// Its index in the level list, -1 before any gameplay.
    int CurrentLevelIndex() const;
    /// The stored level progress clamped into the level list (0 without levels or a save manager).
    int UnlockedLevel() const;
    /// The role of the current state in the graph ("MainMenu", "Gameplay 2", ...).
    std::string FlowStateName() const override;
    const Core::StateMachine& Machine() const { return m_StateMachine; }
    /// Leaves the campaign for `scene`: stops the machine (a pause gives the time back), frees the
    /// routine host, then loads `scene` in single mode, which takes this manager with the boot scene.
    void Leave(const std::string& scene);

    static constexpr const char* k_InvalidLevelError = "currentLevel is invalid!";

    // Scene data.
    std::vector<std::shared_ptr<engine::Template>> m_PreloadedAssets;
    std::vector<std::shared_ptr<Core::AbstractLevelData>> m_Levels;
    /// The templates every level-building state instantiates: templates, or lists of them
    /// (RaceTemplates) spread out in their place.
    std::vector<std::shared_ptr<engine::Object>> m_LevelManagers;
    std::shared_ptr<Core::AbstractGameEvent> m_ContinueEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_BackEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_WinEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_LoseEvent;
    std::shared_ptr<Core::AbstractGameEvent> m_PauseEvent;
    float m_SplashDelay = 2.0f;

  private:
    /// Shows the first view of type T, keeping the previous one in the history.
    template <class T> void ShowUI();
    void InstantiatePreloadedAssets();
    void CreateMenuNavigationSequence();
    void CreateLevelSequences();
    std::shared_ptr<Core::IState> CreateLevelState(const std::string& scenePath);
    std::shared_ptr<Core::IState> CreateLevelState(const std::shared_ptr<Core::AbstractLevelData>& levelData);
    /// Gameplay, win, lose and pause states of one level with their links; returns the win state.
    std::shared_ptr<Core::IState> AddLevelPeripheralStates(const std::shared_ptr<Core::IState>& loadLevelState,
                                                           const std::shared_ptr<Core::IState>& quitState,
                                                           const std::shared_ptr<Core::IState>& lastState);
    void OnMainMenuDisplayed();
    void OnLevelSelectionDisplayed();
    void OnGamePlayStarted(const std::shared_ptr<Core::IState>& current);
    void OnWinScreenDisplayed(const std::shared_ptr<Core::IState>& currentLevel);
    /// Whether the level behind a load state failed to come up (its scene or its build).
    bool LoadFailed(const std::shared_ptr<Core::AbstractLevelData>& levelData) const;
    /// Keeps a state alive for the graph's life, under its role's name.
    template <class S> std::shared_ptr<S> Keep(std::shared_ptr<S> state, std::string role);
    /// Stops the machine and lets go of every state and link.
    void Release();

    std::vector<std::shared_ptr<Core::IState>> m_States;
    std::map<const Core::IState*, std::string> m_Roles;
    std::shared_ptr<Core::IState> m_SplashScreenState;
    std::shared_ptr<Core::IState> m_MainMenuState;
    std::shared_ptr<Core::IState> m_LevelSelectState;
    std::vector<std::shared_ptr<Core::IState>> m_LevelStates;
    std::shared_ptr<Core::IState> m_CurrentLevel;
    std::shared_ptr<Core::SceneController> m_SceneController;
    bool m_Initialized = false;
    friend struct SequenceManagerProbe;
    /// Declared last: it goes first, and stops its routines and links then.
    Core::StateMachine m_StateMachine;
};

} // namespace RizevOderer::Gameplay
