/*
 * Checks the slab that forms a level's floor, first as a bare mesh and then as an object in a
 * world. The mesh tests compare vertex counts, bounds, texture coordinates and triangle winding
 * with values worked out from the dimensions. The object tests check that the renderer and
 * collider match that slab, and that building again through the same slot replaces the earlier
 * object. Some checks address vertices by index, so they depend on the order in which the faces
 * are laid out.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Runner/TerrainGenerator.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using RizevOderer::Runner::TerrainGenerator;
using testing_support::Near;
using Dims = TerrainGenerator::TerrainDimensions;

namespace {

// Width 5, length 100, a buffer of 5 at either end and thickness 0.1. The slab therefore spans x
// from -2.5 to 2.5, z from -5 to 105 and y from -0.1 to 0, with its top at height zero.
Dims Default() { return Dims{5, 100, 5, 5, 0.1f}; }

TEST(TerrainGenerator, DefaultLevelSlabVerticesAndTextureCoordinates) {
    auto mesh = TerrainGenerator::BuildMesh(Default());
    // Six faces with four vertices of their own give 24, so each face can have its own normal and
    // texture coordinates. Two triangles per face give 6 * 2 * 3 = 36 indices.
    ASSERT_EQ(mesh->vertices.size(), 24u);
    ASSERT_EQ(mesh->normals.size(), 24u);
    ASSERT_EQ(mesh->uv.size(), 24u);
    ASSERT_EQ(mesh->GetTriangles(0).size(), 36u);
    EXPECT_EQ(mesh->name(), "Terrain");
    EXPECT_TRUE(Near(mesh->vertices[2], {2.5f, 0, 105}));
    EXPECT_NEAR(mesh->uv[10].x, 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(mesh->uv[10].y, 105.0f);
    EXPECT_TRUE(Near(mesh->bounds().min(), {-2.5f, -0.1f, -5}));
    EXPECT_TRUE(Near(mesh->bounds().max(), {2.5f, 0, 105}));
    // Table rows: left side from -T at the bottom up to 0; start end v from 0 to T.
    EXPECT_NEAR(mesh->uv[12].x, -0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(mesh->uv[14].x, 0.0f);
    EXPECT_NEAR(mesh->uv[17].y, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(mesh->uv[0].y, -5.0f);
}

// The cross product of two edges gives the direction a triangle's winding faces. A positive dot
// product with the stored normal rules out a flipped triangle, and a cross product near zero shows
// that the two are parallel. Unequal buffers keep the slab asymmetric.
TEST(TerrainGenerator, EveryTriangleFacesAlongItsFaceNormal) {
    auto mesh = TerrainGenerator::BuildMesh(Dims{7, 40, 2, 3, 0.5f});
    const auto& idx = mesh->GetTriangles(0);
    for (size_t k = 0; k < idx.size(); k += 3) {
        engine::Vector3 a = mesh->vertices[idx[k]], b = mesh->vertices[idx[k + 1]], c = mesh->vertices[idx[k + 2]];
        engine::Vector3 n = engine::Vector3::Cross(b - a, c - a);
        engine::Vector3 face = mesh->normals[idx[k]];
        EXPECT_GT(engine::Vector3::Dot(n, face), 0.0f) << "triangle " << k / 3;
        EXPECT_TRUE(Near(engine::Vector3::Cross(n, face), {0, 0, 0}, 1e-3f)) << "triangle " << k / 3;
    }
}

TEST(TerrainGenerator, NoBuffersAndNoThickness) {
    auto noBuffers = TerrainGenerator::BuildMesh(Dims{5, 60, 0, 0, 0.2f});
    EXPECT_FLOAT_EQ(noBuffers->bounds().min().z, 0.0f);
    EXPECT_FLOAT_EQ(noBuffers->bounds().max().z, 60.0f);
    // Vertices 16 to 19 belong to the start end, whose v runs over the thickness, here from 0 to
    // 0.2.
    for (int i = 16; i < 20; ++i) {
        EXPECT_GE(noBuffers->uv[i].y, 0.0f);
        EXPECT_LE(noBuffers->uv[i].y, 0.2f + 1e-6f);
    }
    // A flat sheet keeps all its faces' vertices and triangles.
    auto sheet = TerrainGenerator::BuildMesh(Dims{5, 60, 1, 1, 0});
    EXPECT_EQ(sheet->vertices.size(), 24u);
    EXPECT_EQ(sheet->GetTriangles(0).size(), 36u);
    EXPECT_FLOAT_EQ(sheet->bounds().size().y, 0.0f);
}

TEST(TerrainGenerator, ObjectRendererAndColliderFitTheSlab) {
    testing_support::TestWorld tw;
    auto material = std::make_shared<engine::Material>(engine::Color(0.9f, 0.8f, 0.6f));
    engine::Ref<engine::GameObject> slot;
    TerrainGenerator::CreateTerrain(Default(), material, slot);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->name(), "Terrain");
    EXPECT_EQ(slot->GetComponent<engine::MeshRenderer>()->sharedMaterial(), material);
    auto* box = slot->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The collider covers the buffers too: its length is 5 + 100 + 5 = 110, centred at (-5 + 105)
    // / 2 = 50. Its centre lies half the thickness below zero, at -0.05.
    EXPECT_TRUE(Near(box->center, {0, -0.05f, 50}));
    EXPECT_TRUE(Near(box->size, {5, 0.1f, 110}));
}

TEST(TerrainGenerator, SecondCallReplacesTheFirstAndMissingMaterialIsAllowed) {
    testing_support::TestWorld tw;
    engine::Ref<engine::GameObject> slot;
    TerrainGenerator::CreateTerrain(Default(), nullptr, slot);
    // Kept for comparing addresses; the object must not be used after the second call replaces it.
    engine::GameObject* first = slot.Get();
    TerrainGenerator::CreateTerrain(Dims{8, 200, 5, 5, 0.1f}, nullptr, slot);
    engine::GameObject* second = slot.Get();
    EXPECT_NE(first, second);
    // Gives the removal of the first object a frame to finish before the roots are counted.
    tw.RunFrames(1);
    int terrains = 0;
    for (engine::GameObject* go : tw.world.activeScene()->GetRootGameObjects())
        if (go->name() == "Terrain") ++terrains;
    EXPECT_EQ(terrains, 1);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot.Get(), second);
    EXPECT_EQ(second->GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
    // The collider follows the new dimensions: 8 wide and 5 + 200 + 5 = 210 long.
    EXPECT_TRUE(Near(second->GetComponent<engine::BoxCollider>()->size, {8, 0.1f, 210}));
}

} // namespace
