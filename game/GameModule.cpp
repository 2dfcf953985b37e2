/*
 * Fills the engine's type registry with the game's component classes, asset types and named
 * methods, so that data naming them can be matched to C++ code. RegisterGameTypes is the entry
 * point: it first hands over the content recipes, then fetches the shared registry and adds the
 * race, menu and effect types. It ends in RegisterFrameworkTypes, which adds the event assets and
 * flow components and calls the three smaller helpers for screens, saved services and the
 * campaign. The helpers receive the same registry by reference and keep no state of their own. A
 * class's component line stands above the lines for its methods.
 */
#include "game/GameModule.h"

#include "engine/data/TypeRegistry.h"
#include "game/Content/GameIcons.h"
#include "game/Content/GameMeshes.h"
#include "game/Content/GameSounds.h"
#include "game/Content/RunnerClips.h"
#include "game/Content/ShieldEffect.h"
#include "game/Core/Data/SceneRef.h"
#include "game/Core/EventSystem/AppPauseDetector.h"
#include "game/Core/EventSystem/GameEvent.h"
#include "game/Core/EventSystem/TriggerEvent.h"
#include "game/Core/UI/UIManager.h"
#include "game/Runner/AnimatorEdit.h"
#include "game/Runner/CameraManager.h"
#include "game/Runner/CloudManagement.h"
#include "game/Runner/CloudMovement.h"
#include "game/Runner/Collectable.h"
#include "game/Runner/Destroy/DebrisBudget.h"
#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Destroy/DestructiblePlayer.h"
#include "game/Runner/Destroy/DestructibleRemote.h"
#include "game/Runner/Destroy/MeshDestroy.h"
#include "game/Runner/Destroy/ShardCopy.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/ExplosionMenuGenerator.h"
#include "game/Runner/FancePlayerActivation.h"
#include "game/Runner/FenceManagement.h"
#include "game/Runner/FinishLine.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/Gate.h"
#include "game/Runner/InputManager.h"
#include "game/Runner/ItemPickedEvent.h"
#include "game/Runner/ItemPickupTrigger.h"
#include "game/Runner/Lanzador/ArcMarks.h"
#include "game/Runner/Lanzador/Ball.h"
#include "game/Runner/Lanzador/Barrel.h"
#include "game/Runner/Lanzador/Breakable.h"
#include "game/Runner/Lanzador/Cannon.h"
#include "game/Runner/Lanzador/DestroyEnemy.h"
#include "game/Runner/Lanzador/Grenade.h"
#include "game/Runner/Lanzador/HitFeedback.h"
#include "game/Runner/Lanzador/HitFlash.h"
#include "game/Runner/Lanzador/KoPop.h"
#include "game/Runner/Lanzador/PowerBar.h"
#include "game/Runner/Lanzador/Projection.h"
#include "game/Runner/Lanzador/Rotator.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/MakeEnemyJump.h"
#include "game/Runner/Menu/FirstLoad.h"
#include "game/Runner/Menu/HowToCard.h"
#include "game/Runner/Menu/MenuManagement.h"
#include "game/Runner/Menu/StartupKit.h"
#include "game/Runner/MenuEnemyGenerator.h"
#include "game/Runner/Obstacle.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/PlayerMenuAnimations.h"
#include "game/Runner/PlayerTriggerAction.h"
#include "game/Runner/RaceMusic.h"
#include "game/Runner/RacePause.h"
#include "game/Runner/RaceTemplates.h"
#include "game/Runner/RotateItems.h"
#include "game/Runner/RotateObject.h"
#include "game/Runner/RouletteReel.h"
#include "game/Runner/SaveManager.h"
#include "game/Runner/Spawnable.h"
#include "game/Shared/AudioManager.h"
#include "game/Shared/BobAndSpin.h"
#include "game/Shared/BootLoader.h"
#include "game/Shared/Inventory.h"
#include "game/Shared/LevelCompletedEvent.h"
#include "game/Shared/LevelLostEvent.h"
#include "game/Shared/LevelSelectButton.h"
#include "game/Shared/PauseFlow.h"
#include "game/Shared/QualityManager.h"
#include "game/Shared/RaceOutcomeRelay.h"
#include "game/Shared/RizevOdererButton.h"
#include "game/Shared/SequenceManager.h"
#include "game/Shared/UI/GameoverScreen.h"
#include "game/Shared/UI/Hud.h"
#include "game/Shared/UI/LevelCompleteScreen.h"
#include "game/Shared/UI/LevelSelectionScreen.h"
#include "game/Shared/UI/MainMenu.h"
#include "game/Shared/UI/PauseMenu.h"
#include "game/Shared/UI/PausedView.h"
#include "game/Shared/UI/PlayingView.h"
#include "game/Shared/UI/ScreenGallery.h"
#include "game/Shared/UI/SettingsMenu.h"
#include "game/Shared/UI/ShopView.h"
#include "game/Shared/UI/SplashScreen.h"

namespace {
/// The saved progress and the services that keep their settings through it, with the methods that widgets bind.
void RegisterSavedServices(engine::TypeRegistry& registry) {
    using namespace RizevOderer::Runner;
    // Components are registered by type alone, without a name string, unlike the methods below and
    // the assets further down.
    registry.RegisterComponent<SaveManager>();
    registry.RegisterComponent<AudioManager>();
    // The string is what a binding refers to, and it is written apart from the C++ name. Renaming
    // the method leaves existing bindings intact as long as the string stays, while changing the
    // string cuts them off. The second template argument is the type of the value the binding
    // passes, here the bool of a toggle.
    registry.RegisterMethod<AudioManager, bool>("SetEnableMusic", &AudioManager::SetEnableMusic);
    registry.RegisterMethod<AudioManager, bool>("SetEnableSfx", &AudioManager::SetEnableSfx);
    registry.RegisterMethod<AudioManager, float>("SetMasterVolume", &AudioManager::SetMasterVolume);
    registry.RegisterMethod<AudioManager, int>("PlayEffectNumber", &AudioManager::PlayEffectNumber);
    registry.RegisterMethod<AudioManager, int>("PlayMusicLooping", &AudioManager::PlayMusicLooping);
    registry.RegisterMethod<AudioManager>("StopMusic", &AudioManager::StopMusic);
    registry.RegisterComponent<QualityManager>();
    registry.RegisterMethod<QualityManager, int>("SetQualityLevel", &QualityManager::SetQualityLevel);
    // A second way in for quality, because a slider delivers a float while SetQualityLevel takes
    // an int.
    registry.RegisterMethod<QualityManager, float>("SetQualityLevelFromSlider",
                                                   &QualityManager::SetQualityLevelFromSlider);
}

/// The flow's buttons and screens.
void RegisterScreens(engine::TypeRegistry& registry) {
    using namespace RizevOderer::Runner;
    registry.RegisterComponent<RizevOdererButton>();
    registry.RegisterComponent<LevelSelectButton>();
    // Spelled out in full because this function opens only the Runner namespace, and this screen
    // belongs to Gameplay.
    registry.RegisterComponent<RizevOderer::Gameplay::SplashScreen>();
    registry.RegisterComponent<RizevOderer::Gameplay::Hud>();
    registry.RegisterComponent<RizevOderer::Gameplay::LevelSelectionScreen>();
    registry.RegisterComponent<MainMenu>();
    registry.RegisterComponent<SettingsMenu>();
    registry.RegisterComponent<ShopView>();
    registry.RegisterComponent<PauseMenu>();
    registry.RegisterComponent<GameoverScreen>();
    registry.RegisterComponent<LevelCompleteScreen>();
    registry.RegisterComponent<RizevOderer::Gameplay::ScreenGallery>();
}

/// The campaign: boot, sequence manager and the relay that carries a built level's outcome into it.
void RegisterCampaignFlow(engine::TypeRegistry& registry) {
    using namespace RizevOderer::Gameplay;
    // These three resolve without a prefix through the Gameplay namespace opened above; Inventory
    // lives in Runner and so needs its full name.
    registry.RegisterComponent<BootLoader>();
    registry.RegisterComponent<SequenceManager>();
    registry.RegisterComponent<RaceOutcomeRelay>();
    registry.RegisterComponent<RizevOderer::Runner::Inventory>();
}

/// The game-flow framework: event assets, their raisers, and the flow's components.
void RegisterFrameworkTypes(engine::TypeRegistry& registry) {
    using namespace RizevOderer::Core;
    // Assets pass their name by hand. It is the class name without its namespaces, so two asset
    // classes of the same name in different namespaces would need different strings here.
    registry.RegisterAsset<GameEvent>("GameEvent");
    registry.RegisterAsset<RizevOderer::Gameplay::LevelCompletedEvent>("LevelCompletedEvent");
    registry.RegisterAsset<RizevOderer::Gameplay::LevelLostEvent>("LevelLostEvent");
    // Collectable holds an optional event of this type and raises it with its count when the
    // runner picks it up.
    registry.RegisterAsset<RizevOderer::Gameplay::ItemPickedEvent>("ItemPickedEvent");
    registry.RegisterAsset<SceneRef>("SceneRef");
    registry.RegisterComponent<TriggerEvent>();
    registry.RegisterComponent<AppPauseDetector>();
    registry.RegisterComponent<UIManager>();
    registry.RegisterComponent<PauseFlow>();
    registry.RegisterComponent<PlayingView>();
    registry.RegisterComponent<PausedView>();
    // The remaining groups are reached through this function alone, so a new helper has to be
    // called here or from RegisterGameTypes to have any effect.
    RegisterScreens(registry);
    RegisterSavedServices(registry);
    RegisterCampaignFlow(registry);
}
} // namespace

// Call it before loading data that names these types, since a lookup can find only what has been
// registered by then. The calls run straight through with no result to check.
void RegisterGameTypes() {
    // The game's content recipes, which the engine looks up by name.
    GameSounds::Register();
    GameIcons::Register();
    GameMeshes::Register();
    RunnerClips::Register();
    auto& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<MeshDestroy>();
    // A method without parameters leaves out the second template argument, as here.
    registry.RegisterMethod<MeshDestroy>("DestroyMesh", &MeshDestroy::DestroyMesh);
    registry.RegisterComponent<Projection>();
    registry.RegisterComponent<ArcMarks>();
    registry.RegisterComponent<Cannon>();
    registry.RegisterComponent<Ball>();
    registry.RegisterComponent<Grenade>();
    registry.RegisterComponent<HitFeedback>();
    registry.RegisterComponent<HitFlash>();
    registry.RegisterComponent<KoPop>();
    registry.RegisterComponent<Barrel>();
    // The string follows the method's own lower-case spelling; a binding has to use the same one.
    registry.RegisterMethod<Barrel>("explode", &Barrel::explode);
    registry.RegisterComponent<Breakable>();
    registry.RegisterComponent<DestroyEnemy>();
    // Destructible looks up an EnemyController on its own object at run time, so opponents and
    // plain crates share this one component and differ only in what else sits beside it.
    registry.RegisterComponent<Destructible>();
    registry.RegisterComponent<DestructiblePlayer>();
    registry.RegisterComponent<DestructibleRemote>();
    // Marks a broken copy whose pieces are cut from the source object: BrokenCopy::CutFrom looks
    // for it on the copy's root and leaves copies without it as they are.
    registry.RegisterComponent<ShardCopy>();
    // DebrisBudget::Add is static and also works when no instance exists: pieces still get the
    // debris layer and the short sleep delay, but they are not counted. With an instance, 60
    // counted pieces and a new copy of 10 make 70, over the limit of 64, so the oldest copies sink
    // until the total fits.
    registry.RegisterComponent<DebrisBudget>();
    registry.RegisterComponent<RotateItems>();
    // Reached in two ways: by this name from data, and directly from Destructible::Break when an
    // object on layer 8 breaks.
    registry.RegisterMethod<RotateItems>("StartRotator", &RotateItems::StartRotator);
    registry.RegisterMethod<RotateItems>("DeactivateRotator", &RotateItems::DeactivateRotator);
    registry.RegisterComponent<RouletteReel>();
    registry.RegisterComponent<ShieldEffect>();
    registry.RegisterMethod<ShieldEffect>("Toggle", &ShieldEffect::Toggle);
    // Runner names are written in full here because the using directive comes further down and
    // takes effect only from its own line on.
    registry.RegisterComponent<RizevOderer::Runner::InputManager>();
    registry.RegisterComponent<RizevOderer::Runner::RacePause>();
    registry.RegisterMethod<RizevOderer::Runner::RacePause>("Resume", &RizevOderer::Runner::RacePause::Resume);
    registry.RegisterComponent<RizevOderer::Runner::RaceMusic>();
    registry.RegisterComponent<FirstLoad>();
    registry.RegisterMethod<FirstLoad>("OnVantorixReady", &FirstLoad::OnVantorixReady);
    registry.RegisterComponent<StartupKit>();
    registry.RegisterComponent<HowToCard>();
    registry.RegisterComponent<MenuManagement>();
    // The menu's buttons reach their actions through these five names, none of which passes a
    // value.
    registry.RegisterMethod<MenuManagement>("StartGame", &MenuManagement::StartGame);
    registry.RegisterMethod<MenuManagement>("OpenSettings", &MenuManagement::OpenSettings);
    registry.RegisterMethod<MenuManagement>("CloseSettings", &MenuManagement::CloseSettings);
    registry.RegisterMethod<MenuManagement>("ToggleMusic", &MenuManagement::ToggleMusic);
    registry.RegisterMethod<MenuManagement>("ToggleSound", &MenuManagement::ToggleSound);
    registry.RegisterComponent<MenuEnemyGenerator>();
    registry.RegisterComponent<PlayerMenuAnimations>();
    // The two work as a pair: a cloud reads its x range from the CloudManagement it refers to.
    // With minX 0 and maxX 100, it turns back at -50 and 150.
    registry.RegisterComponent<CloudManagement>();
    registry.RegisterComponent<CloudMovement>();
    registry.RegisterComponent<ExplosionMenuGenerator>();
    // Its Start is empty, but scene data places it on menu objects, so the type has to stay known
    // for that data to resolve.
    registry.RegisterComponent<AnimatorEdit>();
    registry.RegisterComponent<RizevOderer::Core::BobAndSpin>();

    using namespace RizevOderer::Runner;
    registry.RegisterComponent<GameManager>();
    registry.RegisterMethod<GameManager>("NextButton", &GameManager::NextButton);
    registry.RegisterComponent<PlayerController>();
    registry.RegisterComponent<EnemyController>();
    registry.RegisterComponent<CameraManager>();
    // Safe to bind to something that fires repeatedly, since a second call changes nothing.
    registry.RegisterMethod<CameraManager>("PutSide", &CameraManager::PutSide);
    registry.RegisterComponent<FinishLine>();
    registry.RegisterComponent<Obstacle>();
    registry.RegisterComponent<Spawnable>();
    registry.RegisterComponent<Gate>();
    // Derives from Spawnable, whose reset it overrides to show the item again, and is registered
    // in its own right beside that base.
    registry.RegisterComponent<Collectable>();
    registry.RegisterComponent<RizevOderer::Gameplay::ItemPickupTrigger>();
    registry.RegisterComponent<LevelManager>();
    // Asset types of the race, kept next to the components that use them instead of with the event
    // assets in RegisterFrameworkTypes.
    registry.RegisterAsset<LevelDefinition>("LevelDefinition");
    registry.RegisterAsset<RizevOderer::Runner::RaceTemplates>("RaceTemplates");
    // Takes a float from the binding; the component itself is registered further up.
    registry.RegisterMethod<PlayerController, float>("ScaleSpeedEndGame", &PlayerController::ScaleSpeedEndGame);
    // The leading :: picks the class from the global namespace, whatever the Runner namespace
    // opened above may contain under the same name.
    registry.RegisterComponent<::PowerBar>();
    registry.RegisterMethod<::PowerBar>("LaunchRocket", &::PowerBar::LaunchRocket);
    registry.RegisterComponent<::FenceManagement>();
    registry.RegisterComponent<::FancePlayerActivation>();
    registry.RegisterComponent<::MakeEnemyJump>();
    registry.RegisterComponent<::Rotator>();
    registry.RegisterComponent<::RotateObject>();
    registry.RegisterComponent<::PlayerTriggerAction>();

    // Passes on the registry fetched above, so both halves fill the same one.
    RegisterFrameworkTypes(registry);
}
