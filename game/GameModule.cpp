#include "game/GameModule.h"

#include "engine/data/TypeRegistry.h"
#include "game/Runner/CameraManager.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/FinishLine.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/Obstacle.h"
#include "game/Runner/PlayerController.h"
#include "game/Runner/Destroy/MeshDestroy.h"
#include "game/Runner/Lanzador/Projection.h"

void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<MeshDestroy>("MeshDestroy");
    registry.RegisterMethod<MeshDestroy>("DestroyMesh", &MeshDestroy::DestroyMesh);
    registry.RegisterComponent<Projection>("Projection");

    using namespace RizevOderer::Runner;
    registry.RegisterComponent<GameManager>("GameManager");
    registry.RegisterMethod<GameManager>("NextButton", &GameManager::NextButton);
    registry.RegisterComponent<PlayerController>("PlayerController");
    registry.RegisterComponent<EnemyController>("EnemyController");
    registry.RegisterComponent<CameraManager>("CameraManager");
    registry.RegisterMethod<CameraManager>("PutSide", &CameraManager::PutSide);
    registry.RegisterComponent<FinishLine>("FinishLine");
    registry.RegisterComponent<Obstacle>("Obstacle");
}
