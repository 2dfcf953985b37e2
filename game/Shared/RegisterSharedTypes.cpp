/*
 * Fills the registry it is given with the shared types in one pass, keeping no state of its own.
 * Assets go in under an explicit name string, components by their type alone. For the audio and
 * quality services, chosen methods follow the component, which lets widgets bind them.
 */
#include "game/Shared/RegisterSharedTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/Runner/ShopCatalog.h"
#include "game/Shared/AudioManager.h"
#include "game/Shared/BobAndSpin.h"
#include "game/Shared/BootLoader.h"
#include "game/Shared/Inventory.h"
#include "game/Shared/LevelCompletedEvent.h"
#include "game/Shared/LevelLostEvent.h"
#include "game/Shared/LevelSelectButton.h"
#include "game/Shared/LockedLevelHint.h"
#include "game/Shared/PauseFlow.h"
#include "game/Shared/QualityManager.h"
#include "game/Shared/RaceOutcomeRelay.h"
#include "game/Shared/RizevOdererButton.h"
#include "game/Shared/SequenceManager.h"
#include "game/Shared/ShopItemButton.h"

void RegisterSharedTypes(engine::TypeRegistry& registry) {
    using RizevOderer::Runner::AudioManager;
    using RizevOderer::Runner::QualityManager;
    registry.RegisterAsset<RizevOderer::Gameplay::LevelCompletedEvent>("LevelCompletedEvent");
    registry.RegisterAsset<RizevOderer::Gameplay::LevelLostEvent>("LevelLostEvent");
    registry.RegisterComponent<RizevOderer::Core::PauseFlow>();
    registry.RegisterComponent<RizevOderer::Core::BobAndSpin>();
    registry.RegisterComponent<RizevOderer::Runner::RizevOdererButton>();
    registry.RegisterComponent<RizevOderer::Runner::LevelSelectButton>();
    registry.RegisterComponent<RizevOderer::Runner::LockedLevelHint>();
    registry.RegisterComponent<RizevOderer::Runner::ShopItemButton>();
    registry.RegisterAsset<RizevOderer::Runner::ShopCatalog>("ShopCatalog");
    // The bare class name here and in the lines below resolves through the using declaration at
    // the top of the function.
    registry.RegisterComponent<AudioManager>();
    BR_METHOD(registry, AudioManager, SetEnableMusic);
    BR_METHOD(registry, AudioManager, SetEnableSfx);
    BR_METHOD(registry, AudioManager, SetMasterVolume);
    BR_METHOD(registry, AudioManager, PlayEffectNumber);
    BR_METHOD(registry, AudioManager, PlayMusicLooping);
    BR_METHOD(registry, AudioManager, StopMusic);
    registry.RegisterComponent<QualityManager>();
    BR_METHOD(registry, QualityManager, SetQualityLevel);
    // Takes the slider's float: 3.7 is cut to 3 and then passed to SetQualityLevel, so both bound
    // methods end in the same clamp.
    BR_METHOD(registry, QualityManager, SetQualityLevelFromSlider);
    registry.RegisterComponent<RizevOderer::Gameplay::BootLoader>();
    registry.RegisterComponent<RizevOderer::Gameplay::SequenceManager>();
    registry.RegisterComponent<RizevOderer::Gameplay::RaceOutcomeRelay>();
    registry.RegisterComponent<RizevOderer::Runner::Inventory>();
}
