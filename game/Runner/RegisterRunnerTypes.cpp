/*
 * Fills the type registry with the race and menu types, in one pass and without any condition.
 * Components are registered by class alone, while assets also get a name string. A method exposed
 * through BR_METHOD is listed straight after the registration of its class, so a class and its
 * bindings can be read and changed together.
 */
#include "game/Runner/RegisterRunnerTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/Runner/AnimatorEdit.h"
#include "game/Runner/CameraManager.h"
#include "game/Runner/CloudManagement.h"
#include "game/Runner/CloudMovement.h"
#include "game/Runner/Collectable.h"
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
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelManager.h"
#include "game/Runner/MakeEnemyJump.h"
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

void RegisterRunnerTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<RotateItems>();
    // The two public controls of the roulette. RotatorManager and Grant stay private, since
    // StartRotator leads to both of them.
    BR_METHOD(registry, RotateItems, StartRotator);
    BR_METHOD(registry, RotateItems, DeactivateRotator);
    registry.RegisterComponent<RouletteReel>();
    registry.RegisterComponent<MenuEnemyGenerator>();
    registry.RegisterComponent<PlayerMenuAnimations>();
    registry.RegisterComponent<CloudManagement>();
    registry.RegisterComponent<CloudMovement>();
    registry.RegisterComponent<ExplosionMenuGenerator>();
    registry.RegisterComponent<AnimatorEdit>();
    registry.RegisterComponent<FenceManagement>();
    registry.RegisterComponent<FancePlayerActivation>();
    registry.RegisterComponent<MakeEnemyJump>();
    registry.RegisterComponent<RotateObject>();
    registry.RegisterComponent<PlayerTriggerAction>();

    using namespace RizevOderer::Runner;
    // The using directive just above makes the Runner names visible from here on. A Runner class
    // registered further up would need its full name.
    registry.RegisterComponent<InputManager>();
    registry.RegisterComponent<RacePause>();
    BR_METHOD(registry, RacePause, Resume);
    registry.RegisterComponent<RaceMusic>();
    registry.RegisterComponent<SaveManager>();
    registry.RegisterComponent<GameManager>();
    // The class and the method are spelled out here, so renaming either one means changing this
    // line as well.
    BR_METHOD(registry, GameManager, NextButton);
    BR_METHOD(registry, GameManager, RaceAgainButton);
    registry.RegisterComponent<PlayerController>();
    BR_METHOD(registry, PlayerController, ScaleSpeedEndGame);
    registry.RegisterComponent<EnemyController>();
    registry.RegisterComponent<CameraManager>();
    BR_METHOD(registry, CameraManager, PutSide);
    registry.RegisterComponent<FinishLine>();
    registry.RegisterComponent<Obstacle>();
    registry.RegisterComponent<Spawnable>();
    registry.RegisterComponent<Gate>();
    registry.RegisterComponent<Collectable>();
    registry.RegisterComponent<LevelManager>();
    // Assets are registered under an explicit string. Renaming the class does not change that
    // string, so the two have to be kept in step by hand.
    registry.RegisterAsset<LevelDefinition>("LevelDefinition");
    // RaceTemplates derives from engine::Object and not from Component, hence the asset
    // registration.
    registry.RegisterAsset<RaceTemplates>("RaceTemplates");
    // Qualified in full because these two types live in Gameplay, which the using directive for
    // Runner does not open.
    registry.RegisterComponent<RizevOderer::Gameplay::ItemPickupTrigger>();
    registry.RegisterAsset<RizevOderer::Gameplay::ItemPickedEvent>("ItemPickedEvent");
}
