/*
 * Loads the runner's mesh through the asset registry and compares it with the figure built
 * directly in code, so the file and the recipe behind it cannot drift away from the figure
 * unnoticed.
 */
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(GameMeshes, TheRunnersMeshFileBuildsTheSkinnedFigure) {
    // The log is shared, so errors left by earlier tests would fail the check at the end.
    engine::Log::Clear();
    app::RegisterAllTypes();
    auto names = engine::ProceduralMesh::RecipeNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Runner"), names.end());
    engine::World world;
    auto& assets = world.AddSystem<engine::AssetRegistry>();
    auto mesh = assets.Load<engine::Mesh>("meshes/Runner.json");
    ASSERT_TRUE(mesh);
    auto figure = engine::HumanoidFigure::BuildMesh();
    // The counts come first: they make a mismatch easier to read than the whole-array comparison
    // of the weights.
    EXPECT_EQ(mesh->subMeshCount(), engine::HumanoidFigure::k_SubMeshCount);
    EXPECT_EQ(mesh->vertices.size(), figure->vertices.size());
    EXPECT_EQ(mesh->boneWeights, figure->boneWeights) << "skinned like the figure";
    EXPECT_EQ(mesh->bounds(), figure->bounds());
    EXPECT_TRUE(engine::Log::Errors().empty());
}

} // namespace
