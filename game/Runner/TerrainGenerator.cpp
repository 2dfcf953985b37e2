#include "game/Runner/TerrainGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Runner/LevelObjects.h"

namespace RizevOderer::Runner {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Mesh> TerrainGenerator::BuildMesh(const TerrainDimensions& d) {
    const float h = d.Width * 0.5f;
    const float s = d.StartBuffer;
    const float f = d.Length + d.EndBuffer;
    const float t = d.Thickness;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("Terrain");
    mesh->vertices = {
        // Top.
        {-h, 0, -s},
        {-h, 0, f},
        {h, 0, f},
        {h, 0, -s},
        // Bottom.
        {-h, -t, -s},
        {-h, -t, f},
        {h, -t, f},
        {h, -t, -s},
        // Right side.
        {h, 0, -s},
        {h, 0, f},
        {h, -t, f},
        {h, -t, -s},
        // Left side.
        {-h, -t, -s},
        {-h, -t, f},
        {-h, 0, f},
        {-h, 0, -s},
        // Start end.
        {-h, -t, -s},
        {-h, 0, -s},
        {h, 0, -s},
        {h, -t, -s},
        // Far end.
        {h, -t, f},
        {h, 0, f},
        {-h, 0, f},
        {-h, -t, f},
    };
    const Vector3 faceNormals[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    mesh->normals.clear();
    for (const Vector3& n : faceNormals)
        for (int k = 0; k < 4; ++k)
            mesh->normals.push_back(n);
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles({0,  1,  2,  0,  2,  3,  4,  6,  5,  4,  7,  6,  8,  9,  10, 8,  10, 11,
                        12, 13, 14, 12, 14, 15, 16, 17, 18, 16, 18, 19, 20, 21, 22, 20, 22, 23},
                       0);
    // Across the top and bottom u spans the width once and v is the world z, so the material repeats
    // once per unit along the track; the sides carry on from the top's edges.
    mesh->uv = {
        {0, -s},  {0, f},  {1, f}, {1, -s}, {0, -s}, {0, f}, {1, f}, {1, -s}, {1, -s}, {1, f}, {1 - t, f}, {1 - t, -s},
        {-t, -s}, {-t, f}, {0, f}, {0, -s}, {0, 0},  {0, t}, {1, t}, {1, 0},  {0, 0},  {0, t}, {1, t},     {1, 0},
    };
    mesh->RecalculateBounds();
    mesh->Touch();
    return mesh;
}

void TerrainGenerator::CreateTerrain(const TerrainDimensions& terrainDimensions,
                                     const std::shared_ptr<engine::Material>& terrainMaterial,
                                     engine::Ref<engine::GameObject>& slot) {
    std::shared_ptr<engine::Mesh> mesh = BuildMesh(terrainDimensions);
    if (slot) LevelObjects::Destroy(slot.Get());
    engine::GameObject* go = engine::World::Current()->CreateGameObject("Terrain");
    slot = go;
    go->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    if (terrainMaterial) renderer->SetSharedMaterial(terrainMaterial);
    // Fitted to the mesh, so that bodies rest on the top face.
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->center = mesh->bounds().center;
    box->size = mesh->bounds().size();
}

} // namespace RizevOderer::Runner
