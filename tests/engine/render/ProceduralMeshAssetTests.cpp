/*
 * Tests how mesh files become meshes through the asset registry. A file names either a built-in
 * shape or a registered recipe, and the registry builds the mesh once and hands the same one to
 * later loads. Bad input ends in one of two ways: an unknown shape or a size outside its limits
 * yields no mesh, while an unknown recipe yields an empty mesh, and in each case an error is
 * logged. Tests that need their own files write them to a temporary folder and point the content
 * root there before loading.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct MeshAssetFixture : ::testing::Test {
    World world;
    // The render types are registered before any file is loaded, and the log starts empty because
    // the tests check its errors, in places by exact count.
    MeshAssetFixture() {
        RegisterRenderTypes();
        Log::Clear();
    }
};

} // namespace

TEST_F(MeshAssetFixture, MeshFilesBuildTheirShapes) {
    const struct {
        const char* path;
        int subMeshes;
        // The expected size of the bounds. The plane lies flat, so its height is 0.
        Vector3 size;
    } cases[] = {{"meshes/Box.json", 1, {1, 1, 1}},
                 {"meshes/Sphere.json", 1, {1, 1, 1}},
                 {"meshes/Capsule.json", 1, {1, 2, 1}},
                 {"meshes/Cylinder.json", 1, {1, 2, 1}},
                 {"meshes/Plane.json", 1, {10, 0, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto mesh = AssetRegistry::Current()->Load<Mesh>(c.path);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->subMeshCount(), c.subMeshes);
        EXPECT_GT(mesh->triangleCount(), 0u);
        if (c.size.SqrMagnitude() > 0) {
            EXPECT_LT((mesh->bounds().size() - c.size).Magnitude(), 1e-4f);
        }
        EXPECT_EQ(AssetRegistry::Current()->Load<Mesh>(c.path), mesh) << "loaded once, shared";
    }
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(MeshAssetFixture, FiguresWithoutAMeshShareOneStandardFigure) {
    auto* a = world.CreateGameObject("A")->AddComponent<SkinnedMeshRenderer>();
    auto* b = world.CreateGameObject("B")->AddComponent<SkinnedMeshRenderer>();
    // Neither renderer was given a mesh, so this one was supplied by default.
    ASSERT_TRUE(a->sharedMesh());
    EXPECT_EQ(a->sharedMesh(), b->sharedMesh());
    EXPECT_EQ(a->sharedMesh()->subMeshCount(), HumanoidFigure::k_SubMeshCount);
    // The standard figure is also found in the registry under its own key, which is how separate
    // renderers come to share it.
    EXPECT_EQ(AssetRegistry::Current()->Load<Mesh>(SkinnedMeshRenderer::k_StandardFigureKey), a->sharedMesh());
}

TEST_F(MeshAssetFixture, ARecipeBuildsItsMeshAndAnUnknownRecipeIsAnError) {
    const std::string root = ::testing::TempDir() + "/recipe_mesh_assets";
    std::filesystem::create_directories(root + "/meshes");
    // The temporary stream is destroyed at the end of the statement, which closes the file, so its
    // text is on disk before the load below.
    std::ofstream(root + "/meshes/Stick.json") << R"({ "type": "ProceduralMesh", "recipe": "Stick" })";
    std::ofstream(root + "/meshes/Nope.json") << R"({ "type": "ProceduralMesh", "recipe": "NoSuchRecipe" })";
    // A recipe is a function that returns a mesh. It is registered before the load, as the file
    // refers to it only by name.
    ProceduralMesh::Register("Stick", [] { return ProceduralMeshes::Cylinder(0.1f, 3.0f, 6); });
    AssetRegistry::Current()->SetContentRoot(root);
    auto stick = AssetRegistry::Current()->Load<Mesh>("meshes/Stick.json");
    ASSERT_TRUE(stick);
    // The bounds are compared with a cylinder built directly from the same arguments, which shows
    // that the recipe was run.
    EXPECT_EQ(stick->bounds(), ProceduralMeshes::Cylinder(0.1f, 3.0f, 6)->bounds());
    EXPECT_TRUE(Log::Errors().empty());
    auto nope = AssetRegistry::Current()->Load<Mesh>("meshes/Nope.json");
    // Code that uses the result gets a valid mesh with no triangles, so a missing recipe shows up
    // in the log and not as a null pointer.
    ASSERT_TRUE(nope) << "an empty mesh, not a refused file";
    EXPECT_EQ(nope->triangleCount(), 0u);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(Log::Errors()[0], "ProceduralMesh: no mesh recipe named 'NoSuchRecipe'");
}

TEST_F(MeshAssetFixture, AnUnknownShapeIsReportedAndRefused) {
    // Written to a scratch content root so the real content folder stays clean.
    const std::string root = ::testing::TempDir() + "/figures_mesh_assets";
    std::filesystem::create_directories(root + "/meshes");
    {
        // The stream lives in its own block so that it is closed, and the text written out, before
        // the registry reads the file.
        std::ofstream f(root + "/meshes/Odd.json");
        f << R"({ "type": "ProceduralMesh", "shape": "Teapot" })";
    }
    AssetRegistry::Current()->SetContentRoot(root);
    EXPECT_EQ(AssetRegistry::Current()->Load<Mesh>("meshes/Odd.json"), nullptr);
    ASSERT_FALSE(Log::Errors().empty());
    // The error has to name the file, so that whoever reads the log can find it; the rest of the
    // wording is left open.
    EXPECT_NE(Log::Errors().back().find("Odd.json"), std::string::npos);
}

TEST_F(MeshAssetFixture, SizesOutsideTheirLimitsAreRefusedBeforeAnythingIsBuilt) {
    const std::string root = ::testing::TempDir() + "/mesh_limits";
    std::filesystem::create_directories(root + "/meshes");
    AssetRegistry::Current()->SetContentRoot(root);
    struct Case {
        const char* file;
        const char* text;
        // The message is expected to hold the path below the content root, the field, the rejected
        // number and the allowed range.
        const char* error;
    } cases[] = {
        {"Huge.json", R"({"type": "ProceduralMesh", "shape": "Sphere", "segments": 2000000000})",
         "meshes/Huge.json: segments: number 2000000000 is outside the limits 1 to 256"},
        {"Rings.json", R"({"type": "ProceduralMesh", "shape": "Plane", "rings": 100000})",
         "meshes/Rings.json: rings: number 100000 is outside the limits 1 to 256"},
        {"Negative.json", R"({"type": "ProceduralMesh", "shape": "Capsule", "segments": -2147483648})",
         "meshes/Negative.json: segments: number -2147483648 is outside the limits 1 to 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(root + "/meshes/" + c.file) << c.text;
        // Cleared for each case, so the count of one error below belongs to this file alone.
        Log::Clear();
        // The sizes must be rejected from the number itself: a sphere with 2,000,000,000 segments
        // could not be built in reasonable time or memory. The smallest 32-bit integer must also
        // come through unchanged into the message, without wrapping or being clamped.
        EXPECT_EQ(AssetRegistry::Current()->Load<Mesh>(std::string("meshes/") + c.file), nullptr);
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(c.error), std::string::npos) << Log::Errors()[0];
    }
}
