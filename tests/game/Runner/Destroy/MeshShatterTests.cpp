/*
 * Cuts a cube model into pieces and checks the geometry, the repeatability and the error handling
 * of the result. The fixture owns the world and one shared cube of volume 1, and the tests measure
 * pieces with the helpers from CutTestMeshes.h. Most checks call MeshShatter::Cut directly. The
 * last test goes through AddBrokenCopy and instantiates the template it registers. The error log
 * is shared by all steps, so it must be empty before a check that reads it.
 */
#include "tests/game/Runner/Destroy/CutTestMeshes.h"

#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Runner/Destroy/MeshShatter.h"

#include <gtest/gtest.h>

using namespace cuttest;

namespace {

class MeshShatterTest : public testing::Test {
  protected:
    // Echo is switched off because some tests provoke errors on purpose, and the log is cleared so
    // that the checks for an empty log see just this test's entries.
    void SetUp() override {
        app::RegisterAllTypes();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    // The echo setting is static, so without this it would stay off for tests that run later in
    // the same process.
    void TearDown() override { engine::Log::SetEcho(true); }

    engine::World world;
    // The name matters: "Crate" is the prefix of the piece names and appears in the expected error
    // text.
    std::shared_ptr<engine::Mesh> cube = MeshOf(Cube({0, 0.5f, 0}), "Crate");
};

} // namespace

// Adding up the closed pieces must give the cube's volume of 1, so lost or duplicated material
// shows in the sum. The lower limit of 1e-4 rejects slivers that would satisfy the count without
// being real pieces.
TEST_F(MeshShatterTest, PiecesAreClosedStayInPlaceAndFillTheModel) {
    for (int count : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(count);
        const auto pieces = MeshShatter::Cut(*cube, count, 42);
        ASSERT_EQ(pieces.size(), static_cast<size_t>(count));
        double volume = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Part part = PartOf(*pieces[i]);
            EXPECT_TRUE(IsClosed(part)) << "piece " << i;
            EXPECT_GT(Volume(part), 1e-4) << "piece " << i;
            volume += Volume(part);
            EXPECT_EQ(pieces[i]->name(), "Crate " + std::to_string(i));
            for (const Vector3& v : pieces[i]->vertices) {
                // A vertex made by a cut may land just outside the box through rounding. Clamping
                // it to the bounds gives the nearest inside point, and the distance to that must
                // stay below 1e-5.
                EXPECT_TRUE(
                    cube->bounds().Contains(v) ||
                    (Vector3::Min(Vector3::Max(v, cube->bounds().min()), cube->bounds().max()) - v).Magnitude() <
                        1e-5f);
            }
        }
        EXPECT_NEAR(volume, 1.0, 1e-3);
    }
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(MeshShatterTest, TheSameSeedBreaksTheSameWay) {
    const auto a = MeshShatter::Cut(*cube, 4, 9), b = MeshShatter::Cut(*cube, 4, 9), c = MeshShatter::Cut(*cube, 4, 10);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(c.size(), 4u);
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->vertices, b[i]->vertices);
        EXPECT_EQ(a[i]->AllTriangles(), b[i]->AllTriangles());
        // One differing piece is enough, since another seed need not change every piece.
        differs = differs || a[i]->vertices != c[i]->vertices;
    }
    EXPECT_TRUE(differs) << "another seed, other cuts";
}

TEST_F(MeshShatterTest, OddModelsAndCounts) {
    struct Case {
        const char* what;
        void (*change)(engine::Mesh&);
        int count;
        size_t pieces;
        // Matched as a part of the logged message, not as the whole of it.
        const char* error; // empty: none expected
    } cases[] = {
        {"no normals or uv",
         [](engine::Mesh& m) {
             m.normals.clear();
             m.uv.clear();
         },
         3, 3, ""},
        {"some normals", [](engine::Mesh& m) { m.normals.resize(5); }, 3, 0, "5 normals for 24 vertices"},
        {"zero pieces", [](engine::Mesh&) {}, 0, 1, ""},
        {"too many", [](engine::Mesh&) {}, 300, MeshShatter::k_MaxPieces, "300 pieces is more than 256"},
        {"no area",
         [](engine::Mesh& m) {
             for (auto& v : m.vertices)
                 v = {1, 1, 1};
         },
         4, 1, "only 1 of 4 pieces"},
    };
    // A bad normal count gives no pieces, while a count of 0 still gives one. A request for 300 is
    // cut down to the maximum of 256 and logs an error, and a model collapsed to one point yields
    // 1 of 4 pieces with an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Clear();
        // Each case alters its own copy, so the shared cube stays intact for the next one.
        engine::Mesh model;
        model.SetName("Crate");
        model.vertices = cube->vertices;
        model.normals = cube->normals;
        model.uv = cube->uv;
        model.SetTriangles(cube->GetTriangles(0), 0);
        c.change(model);
        EXPECT_EQ(MeshShatter::Cut(model, c.count, 1).size(), c.pieces);
        const auto errors = engine::Log::Errors();
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("MeshShatter: model 'Crate'"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

TEST_F(MeshShatterTest, BrokenCopyTemplateBuildsOneBodyPerPiece) {
    engine::AssetRegistry* registry = engine::AssetRegistry::Current();
    ASSERT_NE(registry, nullptr);
    auto wood = std::make_shared<engine::Material>(engine::Color(0.6f, 0.4f, 0.2f, 1));
    registry->Add("materials/Wood", wood);
    const auto broken = MeshShatter::AddBrokenCopy(*registry, "templates/CrateBroken.json", "models/CrateBroken", *cube,
                                                   5, 3, {"materials/Wood"});
    ASSERT_NE(broken, nullptr);
    // The template must be found under its path as the very same object, not as an equal copy.
    EXPECT_EQ(registry->LoadTemplate("templates/CrateBroken.json"), broken);

    engine::GameObject* copy = engine::Instantiate(*broken, {0, 0, 20}, engine::Quaternion());
    ASSERT_NE(copy, nullptr) << testing::PrintToString(engine::Log::Errors());
    EXPECT_EQ(copy->name(), "Crate Broken");
    const auto bodies = copy->GetComponentsInChildren<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), 5u);
    double volume = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const engine::GameObject& piece = bodies[i]->gameObject();
        const auto mesh = piece.GetComponent<engine::MeshFilter>()->mesh();
        ASSERT_NE(mesh, nullptr);
        // Piece meshes are registered under the model path plus their index, so body 3 must use
        // "models/CrateBroken/3". Filter and collider share that one mesh.
        EXPECT_EQ(mesh, registry->Load<engine::Mesh>("models/CrateBroken/" + std::to_string(i)));
        EXPECT_EQ(piece.GetComponent<engine::MeshCollider>()->sharedMesh, mesh);
        EXPECT_TRUE(piece.GetComponent<engine::MeshCollider>()->convex);
        EXPECT_EQ(piece.GetComponent<engine::MeshRenderer>()->sharedMaterials(),
                  std::vector<std::shared_ptr<engine::Material>>{wood});
        volume += Volume(PartOf(*mesh));
    }
    EXPECT_NEAR(volume, 1.0, 1e-3);
    // One simulated frame lets errors surface that appear only once the bodies are running.
    world.RunFrame(0.02f);
    EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
}
