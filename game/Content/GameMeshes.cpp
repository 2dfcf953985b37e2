#include "game/Content/GameMeshes.h"

#include "engine/render/HumanoidFigure.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"

void GameMeshes::Register() {
    engine::ProceduralMesh::Register("Runner", [] {
        // The runners wear the engine's standard figure; their colours come from their materials.
        auto mesh = engine::HumanoidFigure::BuildMesh();
        mesh->SetName("Runner");
        return mesh;
    });
}
