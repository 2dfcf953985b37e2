/*
 * The recipe sets register through static calls that take no registry; only the ShieldEffect
 * component and its Toggle method go into the one passed in.
 */
#include "game/Content/RegisterContentTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/Content/GameIcons.h"
#include "game/Content/GameMeshes.h"
#include "game/Content/GameSounds.h"
#include "game/Content/RunnerClips.h"
#include "game/Content/ShieldEffect.h"

void RegisterContentTypes(engine::TypeRegistry& registry) {
    GameSounds::Register();
    GameIcons::Register();
    GameMeshes::Register();
    RunnerClips::Register();
    registry.RegisterComponent<ShieldEffect>();
    BR_METHOD(registry, ShieldEffect, Toggle);
}
