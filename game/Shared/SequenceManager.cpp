/*
 * Builds the whole game's flow as one graph of states and links, then lets the state machine walk
 * it. Initialize starts the machine on the splash and adds the menu links and one cluster of
 * states per level; after that, events and plain links move the machine, while callbacks given to
 * the states show views, switch music and commit the save. m_LevelStates holds the load states in
 * the order of m_Levels, so a position in one is a position in the other, and SetStartingLevel,
 * the win handler and CurrentLevelIndex rely on that. Release takes the graph apart.
 */
#include "game/Shared/SequenceManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"
#include "game/Core/Data/SceneRef.h"
#include "game/Core/EventSystem/AppPauseDetector.h"
#include "game/Core/StateMachine/ConditionLink.h"
#include "game/Core/StateMachine/DelayState.h"
#include "game/Core/StateMachine/EventLink.h"
#include "game/Core/StateMachine/Link.h"
#include "game/Core/StateMachine/LoadSceneState.h"
#include "game/Core/StateMachine/PauseState.h"
#include "game/Core/StateMachine/State.h"
#include "game/Core/StateMachine/UnloadLastSceneState.h"
#include "game/Core/UI/UIManager.h"
#include "game/Core/Utils/Coroutines.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LoadLevelFromDef.h"
#include "game/Runner/RaceTemplates.h"
#include "game/Runner/SaveManager.h"
#include "game/Shared/AudioManager.h"
#include "game/Shared/Inventory.h"
#include "game/Shared/QuitLevelState.h"
#include "game/Shared/UI/GameoverScreen.h"
#include "game/Shared/UI/Hud.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "game/Shared/UI/LevelSelectionScreen.h"
#include "game/Shared/UI/MainMenu.h"
#include "game/Shared/UI/PauseMenu.h"
#include "game/Shared/UI/SplashScreen.h"

#include <algorithm>
#include <optional>

namespace RizevOderer::Gameplay {

using Core::EventLink;
using Core::IState;
using Core::Link;

SequenceManager::SequenceManager() = default;

SequenceManager::~SequenceManager() { Release(); }

void SequenceManager::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_PreloadedAssets);
    BR_FIELD(v, m_Levels);
    BR_FIELD(v, m_LevelManagers);
    BR_FIELD(v, m_ContinueEvent);
    BR_FIELD(v, m_BackEvent);
    BR_FIELD(v, m_WinEvent);
    BR_FIELD(v, m_LoseEvent);
    BR_FIELD(v, m_PauseEvent);
    BR_FIELD(v, m_SplashDelay);
}

void SequenceManager::OnDestroy() { Release(); }

// Reached from Leave, OnDestroy and the destructor, so it can run more than once on one object; a
// later pass finds the containers empty and the pointers reset. m_Initialized stays set, so the
// graph cannot be built again afterwards.
void SequenceManager::Release() {
    // The machine first: it exits the current state (a pause gives the time scale back) and stops its
    // routines. Then no event keeps a link of this graph, so a later raise finds nothing of it.
    m_StateMachine.Stop();
    // The graph has rings in it (main menu and level select link to each other, lose links back to
    // load), so the links are cut explicitly rather than left to go with the state pointers.
    for (const auto& state : m_States)
        state->RemoveAllLinks();
    m_CurrentLevel.reset();
    m_LevelStates.clear();
    m_SplashScreenState.reset();
    m_MainMenuState.reset();
    m_LevelSelectState.reset();
    m_Roles.clear();
    m_States.clear();
    m_SceneController.reset();
}

void SequenceManager::Leave(const std::string& scene) {
    // Both survive the load: the graph would go on latching events and the host running its routines
    // beside the scene that replaces the campaign.
    Release();
    // Comes after Release, so the machine has stopped its own routines before their host goes.
    Core::Coroutines::FreeHost();
    engine::SceneManager::LoadScene(scene);
}

// m_Roles is keyed by the state's address, and the pointer stored in m_States keeps that address
// from being reused while the entry exists. Release therefore clears both together. The concrete
// type is returned so the caller can go on to add links.
template <class S> std::shared_ptr<S> SequenceManager::Keep(std::shared_ptr<S> state, std::string role) {
    m_Roles[state.get()] = std::move(role);
    m_States.push_back(state);
    return state;
}

// Without a UI manager the state is still entered and the flow goes on; there is just no view
// change.
template <class T> void SequenceManager::ShowUI() {
    if (Core::UIManager* ui = Core::UIManager::Instance()) ui->Show<T>(true);
}

void SequenceManager::Initialize() {
    if (m_Initialized) {
        engine::Log::Error("SequenceManager: Initialize is called once; the graph is running already");
        return;
    }
    m_Initialized = true;
    std::string missing;
    // Gathers the unset events into one error line: with back and win missing it reads
    // "m_BackEvent, m_WinEvent". Setup continues regardless, and the links on the other events
    // work.
    for (auto [name, event] : {std::pair{"m_ContinueEvent", &m_ContinueEvent},
                               {"m_BackEvent", &m_BackEvent},
                               {"m_WinEvent", &m_WinEvent},
                               {"m_LoseEvent", &m_LoseEvent},
                               {"m_PauseEvent", &m_PauseEvent}})
        if (!*event) missing += std::string(missing.empty() ? "" : ", ") + name;
    if (!missing.empty())
        engine::Log::Error("SequenceManager on '" + gameObject().name() + "': " + missing +
                           " not set; the links on them never fire");
    m_SceneController = std::make_shared<Core::SceneController>(engine::SceneManager::GetActiveScene());
    // Instantiated before the machine starts, so whatever these assets create exists when the
    // splash state asks for the UI manager.
    InstantiatePreloadedAssets();
    m_SplashScreenState = Keep(std::make_shared<Core::State>([this] { ShowUI<SplashScreen>(); }), "Splash");
    // The splash has no link out yet at this point; CreateMenuNavigationSequence adds the one to
    // the delay before this method returns. It needs m_SplashScreenState, so it cannot move above
    // this block.
    m_StateMachine.Run(m_SplashScreenState);
    CreateMenuNavigationSequence();
    CreateLevelSequences();
    if (m_Levels.empty()) {
        // The menus still work: level select keeps its way back to the main menu.
        engine::Log::Error("SequenceManager on '" + gameObject().name() +
                           "': m_Levels is empty; there is no level "
                           "to play");
        return;
    }
    SetStartingLevel(0);
}

void SequenceManager::InstantiatePreloadedAssets() {
    for (const auto& asset : m_PreloadedAssets)
        if (asset) engine::Instantiate(*asset);
}

// Level select gets only its back link here, because the level states do not exist yet.
// SetStartingLevel later replaces its links with a continue and back pair; with an empty level
// list this back link is what remains.
void SequenceManager::CreateMenuNavigationSequence() {
    auto delay = Keep(std::make_shared<Core::DelayState>(m_SplashDelay), "SplashDelay");
    m_MainMenuState = Keep(std::make_shared<Core::State>([this] { OnMainMenuDisplayed(); }), "MainMenu");
    m_LevelSelectState = Keep(std::make_shared<Core::State>([this] { OnLevelSelectionDisplayed(); }), "LevelSelect");
    // A plain Link waits for no event: the splash hands over to the delay, which shows no view of
    // its own, so the splash view stays up for m_SplashDelay.
    m_SplashScreenState->AddLink(std::make_shared<Link>(delay));
    delay->AddLink(std::make_shared<Link>(m_MainMenuState));
    m_MainMenuState->AddLink(std::make_shared<EventLink>(m_ContinueEvent, m_LevelSelectState));
    m_LevelSelectState->AddLink(std::make_shared<EventLink>(m_BackEvent, m_MainMenuState));
}

// Chains the levels through their win states. With three levels, continue leads from Win 0 to Load
// 1 and from Win 1 to Load 2, while Win 2 goes to FinalUnload and on to level select.
void SequenceManager::CreateLevelSequences() {
    m_LevelStates.clear();
    std::shared_ptr<IState> lastWin;
    for (const auto& level : m_Levels) {
        std::shared_ptr<IState> load = CreateLevelState(level);
        lastWin = AddLevelPeripheralStates(load, m_LevelSelectState, lastWin);
    }
    auto finalUnload = Keep(std::make_shared<Core::UnloadLastSceneState>(m_SceneController), "FinalUnload");
    if (lastWin) lastWin->AddLink(std::make_shared<EventLink>(m_ContinueEvent, finalUnload));
    finalUnload->AddLink(std::make_shared<Link>(m_LevelSelectState));
}

std::shared_ptr<IState> SequenceManager::CreateLevelState(const std::string& scenePath) {
    return std::make_shared<Core::LoadSceneState>(m_SceneController, scenePath);
}

// A SceneRef is loaded by its path; other level data is built from its definition. The manager
// templates are expanded here, while the graph is built, not when the level loads.
std::shared_ptr<IState> SequenceManager::CreateLevelState(const std::shared_ptr<Core::AbstractLevelData>& levelData) {
    if (auto scene = std::dynamic_pointer_cast<Core::SceneRef>(levelData)) return CreateLevelState(scene->m_ScenePath);
    return std::make_shared<Runner::LoadLevelFromDef>(m_SceneController, levelData,
                                                      Runner::RaceTemplates::Expand(m_LevelManagers));
}

// A scene level asks the scene controller about its last load. A definition level counts as up
// only when the game manager's current level is this very definition object, so a missing manager
// or one still holding another level is a failure, as is null or unrecognised level data.
bool SequenceManager::LoadFailed(const std::shared_ptr<Core::AbstractLevelData>& levelData) const {
    if (std::dynamic_pointer_cast<Core::SceneRef>(levelData))
        return !m_SceneController || m_SceneController->LastLoadFailed();
    auto definition = std::dynamic_pointer_cast<Runner::LevelDefinition>(levelData);
    if (!definition) return true;
    Runner::GameManager* gm = Runner::GameManager::Instance();
    return !gm || gm->CurrentLevel() != definition;
}

// Relies on being called once per level in list order: the size of m_LevelStates, before the push
// at the end, is this level's index. The returned win state has no way out yet; the next call
// links it to the next load state, or CreateLevelSequences links the last one to the final unload.
std::shared_ptr<IState> SequenceManager::AddLevelPeripheralStates(const std::shared_ptr<IState>& loadLevelState,
                                                                  const std::shared_ptr<IState>& quitState,
                                                                  const std::shared_ptr<IState>& lastState) {
    const std::string n = std::to_string(m_LevelStates.size());
    std::shared_ptr<Core::AbstractLevelData> levelData = m_Levels[m_LevelStates.size()];
    Keep(loadLevelState, "Load " + n);
    // The callbacks hold the load state weakly, because load itself links to gameplay and a strong
    // copy would close a ring. Once the state is gone, lock() gives null, which the win handler
    // reports as an invalid level.
    std::weak_ptr<IState> load = loadLevelState;
    auto gameplay =
        Keep(std::make_shared<Core::State>([this, load] { OnGamePlayStarted(load.lock()); }), "Gameplay " + n);
    auto win =
        Keep(std::make_shared<Core::PauseState>([this, load] { OnWinScreenDisplayed(load.lock()); }), "Win " + n);
    auto lose = Keep(std::make_shared<Core::PauseState>([this] {
                         ShowUI<Runner::GameoverScreen>();
                         // The lost level's XP, held by the save manager since the lose event.
                         if (Runner::SaveManager* save = Runner::SaveManager::Instance()) save->CommitBank();
                     }),
                     "Lose " + n);
    auto pause = Keep(std::make_shared<Core::PauseState>([this] { ShowUI<Runner::PauseMenu>(); }), "Pause " + n);
    auto quitUnload = Keep(std::make_shared<Core::UnloadLastSceneState>(m_SceneController), "QuitUnload " + n);
    // Quitting from the pause card ends the attempt: its gold goes, as a loss's does, so the next attempt
    // cannot bank gold the level does not hold.
    auto menuUnload = Keep(std::make_shared<QuitLevelState>(m_SceneController,
                                                            [] {
                                                                if (auto* inventory = Runner::Inventory::Registered())
                                                                    inventory->OnLevelQuit();
                                                            }),
                           "MenuUnload " + n);

    // A level that did not come up counts as lost: game over, from where continue retries and back leaves.
    loadLevelState->AddLink(
        std::make_shared<Core::ConditionLink>([this, levelData] { return LoadFailed(levelData); }, lose));
    // Must follow the failure link above: this one has no condition, and tried first it would
    // start gameplay on a level that did not come up.
    loadLevelState->AddLink(std::make_shared<Link>(gameplay));
    gameplay->AddLink(std::make_shared<EventLink>(m_WinEvent, win));
    gameplay->AddLink(std::make_shared<EventLink>(m_LoseEvent, lose));
    gameplay->AddLink(std::make_shared<EventLink>(m_PauseEvent, pause));
    // Retrying goes through the load state again, so the level is loaded afresh and its failure
    // check is repeated.
    lose->AddLink(std::make_shared<EventLink>(m_ContinueEvent, loadLevelState));
    lose->AddLink(std::make_shared<EventLink>(m_BackEvent, quitUnload));
    quitUnload->AddLink(std::make_shared<Link>(quitState));
    // Resuming enters gameplay again without a reload, so OnGamePlayStarted runs once more for the
    // same level and brings the HUD back.
    pause->AddLink(std::make_shared<EventLink>(m_ContinueEvent, gameplay));
    pause->AddLink(std::make_shared<EventLink>(m_BackEvent, menuUnload));
    menuUnload->AddLink(std::make_shared<Link>(m_MainMenuState));
    // Null for the first level, which has no win before it; that level is entered from level
    // select or by a retry.
    if (lastState) lastState->AddLink(std::make_shared<EventLink>(m_ContinueEvent, loadLevelState));
    m_LevelStates.push_back(loadLevelState);
    return win;
}

void SequenceManager::SetStartingLevel(int index) {
    if (!m_LevelSelectState) {
        engine::Log::Error("SequenceManager: SetStartingLevel(" + std::to_string(index) +
                           ") before Initialize; nothing to point at");
        return;
    }
    // Checked before the old links go, so level select never loses its ways out.
    if (index < 0 || index >= static_cast<int>(m_LevelStates.size())) {
        engine::Log::Error("SequenceManager: SetStartingLevel(" + std::to_string(index) + ") is outside the " +
                           std::to_string(m_LevelStates.size()) + " levels; level select keeps its links");
        return;
    }
    // The earlier continue link has to go, or one continue event would have two levels to lead to.
    m_LevelSelectState->RemoveAllLinks();
    m_LevelSelectState->AddLink(std::make_shared<EventLink>(m_ContinueEvent, m_LevelStates[index]));
    m_LevelSelectState->AddLink(std::make_shared<EventLink>(m_BackEvent, m_MainMenuState));
    // A click on a level button gets here while level select is the current state. The new links
    // were added after that state was entered, so they are enabled now, in time for the event the
    // screen raises next.
    m_LevelSelectState->EnableLinks();
}

void SequenceManager::OnMainMenuDisplayed() {
    ShowUI<Runner::MainMenu>();
    if (auto* audio = Runner::AudioManager::Instance()) audio->PlayMusic(Runner::SoundID::MenuMusic, true);
}

void SequenceManager::OnLevelSelectionDisplayed() {
    ShowUI<LevelSelectionScreen>();
    if (auto* audio = Runner::AudioManager::Instance()) audio->PlayMusic(Runner::SoundID::MenuMusic, true);
}

void SequenceManager::OnGamePlayStarted(const std::shared_ptr<IState>& current) {
    m_CurrentLevel = current;
    ShowUI<Hud>();
    if (auto* audio = Runner::AudioManager::Instance()) audio->StopMusic();
    // The app went away while the level loaded, when no state listened for the pause: the level starts
    // paused. Raised now, the event reaches this state's own pause link, which is enabled by then.
    Core::AppPauseDetector* detector = Core::AppPauseDetector::Registered();
    if (detector && detector->IsPaused() && m_PauseEvent) m_PauseEvent->Raise();
}

void SequenceManager::OnWinScreenDisplayed(const std::shared_ptr<IState>& currentLevel) {
    ShowUI<Runner::LevelCompleteScreen>();
    auto it = std::find(m_LevelStates.begin(), m_LevelStates.end(), currentLevel);
    // The null check matters even with the search: an expired load state arrives here as null. An
    // invalid level still commits the bank below, but stores no progress.
    const bool valid = currentLevel && it != m_LevelStates.end();
    if (!valid) engine::Log::Error(k_InvalidLevelError);
    Runner::SaveManager* save = Runner::SaveManager::Instance();
    if (!save) {
        engine::Log::Error("SequenceManager: no save manager; the level progress is not stored");
        return;
    }
    const int index = valid ? static_cast<int>(it - m_LevelStates.begin()) : -1;
    const int last = static_cast<int>(m_LevelStates.size()) - 1;
    // The progress goes into the same transaction as the gold and XP the win event banked.
    std::optional<int> progress;
    // Progress moves only when the newest open level is won and another follows. With five levels
    // and level 2 the newest open, winning 2 stores 3, replaying 1 stores nothing new, and winning
    // 4 never does, as there is no level 5.
    if (valid && index == UnlockedLevel() && index < last) progress = index + 1;
    // Called with an empty progress too, since a replayed level still banks its gold and XP. It
    // precedes the reads of Currency and XP below, so the card's totals include this win.
    save->CommitBank(progress);
    // The last level's card also says the campaign is over, with the bank as stored; its NEXT leads back
    // to level select.
    Core::UIManager* ui = Core::UIManager::Instance();
    if (auto* screen = ui ? ui->GetView<Runner::LevelCompleteScreen>() : nullptr)
        screen->ShowCampaignComplete(valid && index == last, static_cast<int>(m_LevelStates.size()), save->Currency(),
                                     save->XP());
}

int SequenceManager::UnlockedLevel() const {
    Runner::SaveManager* save = Runner::SaveManager::Instance();
    // The empty list has to be caught here: the clamp below would get an upper bound of -1 under a
    // lower bound of 0, which std::clamp does not allow. With five levels, a stored 7 becomes 4.
    if (!save || m_Levels.empty()) return 0;
    // Progress stored with a longer level list (or by hand) still names a level of this one.
    return std::clamp(save->LevelProgress(), 0, static_cast<int>(m_Levels.size()) - 1);
}

int SequenceManager::CurrentLevelIndex() const {
    auto it = std::find(m_LevelStates.begin(), m_LevelStates.end(), m_CurrentLevel);
    return m_CurrentLevel && it != m_LevelStates.end() ? static_cast<int>(it - m_LevelStates.begin()) : -1;
}

// Gives an empty string when the machine has no current state or the state was not registered
// through Keep.
std::string SequenceManager::FlowStateName() const {
    const std::shared_ptr<IState>& current = m_StateMachine.CurrentState();
    if (!current) return {};
    auto it = m_Roles.find(current.get());
    return it == m_Roles.end() ? std::string() : it->second;
}

} // namespace RizevOderer::Gameplay
