/*
 * Enters the component classes of this folder in the registry handed in, one RegisterComponent
 * call per class. Two of them, Barrel and PowerBar, also have one method each registered. The
 * function keeps no state of its own; everything goes into the caller's registry.
 */
#include "game/Runner/Lanzador/RegisterLanzadorTypes.h"

#include "engine/data/TypeRegistry.h"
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

void RegisterLanzadorTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<Projection>();
    registry.RegisterComponent<ArcMarks>();
    registry.RegisterComponent<Cannon>();
    registry.RegisterComponent<Ball>();
    registry.RegisterComponent<Grenade>();
    registry.RegisterComponent<HitFeedback>();
    registry.RegisterComponent<HitFlash>();
    registry.RegisterComponent<KoPop>();
    registry.RegisterComponent<Barrel>();
    // A method's entry stands directly below its own class's entry and names class and method as
    // plain identifiers, so renaming `explode` in Barrel has to be followed here.
    BR_METHOD(registry, Barrel, explode);
    registry.RegisterComponent<Breakable>();
    registry.RegisterComponent<DestroyEnemy>();
    registry.RegisterComponent<PowerBar>();
    BR_METHOD(registry, PowerBar, LaunchRocket);
    registry.RegisterComponent<Rotator>();
}
