/*
 * Gathers the engine modules' and the game's type registration behind one call that
 * GameSystems::AddTo makes before adding any system.
 */
#include "app/Registration.h"

#include "engine/audio/AudioModule.h"
#include "engine/data/DataModule.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/prefs/PrefsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameModule.h"

// Each module's registration function is listed here, once.

namespace app {

void RegisterAllTypes() {
    static bool s_Done = false;
    // Lets each new world in a process ask again without registering the types twice.
    if (s_Done) return;
    s_Done = true;
    engine::RegisterDataTypes();
    engine::RegisterPrefsTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterInputTypes();
    engine::RegisterAudioTypes();
    engine::RegisterUiTypes();
    RegisterGameTypes();
}

} // namespace app
