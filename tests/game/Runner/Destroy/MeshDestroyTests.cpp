/*
 * Exercises shattering from end to end: a crate with a mesh, materials and settings goes in, and
 * the tests look at the objects that replace it. DestroyMesh creates the parts at once, while the
 * source object lives on until the end of the frame, so many tests inspect both first and then run
 * a frame to see the source go. Other tests call GenerateMesh and MakeGameobject directly to watch
 * a single part on its way from cut to object. Errors are read back from the shared log, which is
 * cleared before each test.
 */
#include "tests/game/Runner/Destroy/CutTestMeshes.h"

#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonFile.h"
#include "engine/data/PersistentEvent.h"
#include "engine/data/Template.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/Runner/Destroy/MeshDestroy.h"
#include "game/Runner/Destroy/PartMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace cuttest;
using engine::GameObject;
using engine::Quaternion;

namespace {

// Every test gets a fresh world, but the log is static and outlives it, so SetUp clears it and
// TearDown turns the echo back on for whatever runs next.
class MeshDestroyTest : public testing::Test {
  protected:
    void SetUp() override {
        app::RegisterAllTypes();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        // A fixed seed makes whatever is drawn from the world's generator repeat from run to run.
        world.random().InitState(7);
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    /// A crate: a unit cube mesh around `meshCentre`, two materials, placed, turned and scaled.
    MeshDestroy& MakeCrate(int cascades, float force = 0.0f, Vector3 meshCentre = {}, bool placed = true) {
        // With `placed` false the transform is left alone, so mesh axes and world axes agree and a
        // push can be checked as plain numbers. The mesh centre moves only the vertices, never the
        // object.
        GameObject* go = world.CreateGameObject("Crate");
        if (placed) {
            go->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, 30, 0}));
            go->transform().SetLocalScale({2, 2, 2});
        }
        go->AddComponent<engine::MeshFilter>()->SetMesh(MeshOf(Cube(meshCentre)));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({m_Red, m_Blue});
        auto* destroy = go->AddComponent<MeshDestroy>();
        destroy->CutCascades = cascades;
        destroy->ExplodeForce = force;
        return *destroy;
    }

    /// Every MeshDestroy in the world other than `source`, in creation order.
    std::vector<MeshDestroy*> PartsBesides(const MeshDestroy* source) {
        // Passing nullptr removes nothing and gives every MeshDestroy. Tests do so once a frame
        // has destroyed the source, because a reference to it must not be used any more.
        std::vector<MeshDestroy*> parts = world.FindObjectsOfType<MeshDestroy>(true);
        parts.erase(std::remove(parts.begin(), parts.end(), source), parts.end());
        return parts;
    }

    // The part must have a MeshFilter that holds a mesh; neither pointer is checked.
    static const engine::Mesh& MeshOfPart(const MeshDestroy& part) {
        return *part.GetComponent<engine::MeshFilter>()->mesh();
    }

    // Matches a piece of a line, so a test can pin the wording it cares about without knowing what
    // else the line holds.
    bool LogHas(const std::string& text) {
        for (const std::string& line : engine::Log::Errors())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    engine::World world;
    std::shared_ptr<engine::Material> m_Red = std::make_shared<engine::Material>(engine::Color(1, 0, 0, 1));
    std::shared_ptr<engine::Material> m_Blue = std::make_shared<engine::Material>(engine::Color(0, 0, 1, 1));
};

} // namespace

// Each cascade cuts every part in two, so 0, 1, 2 and 3 cascades give 1, 2, 4 and 8 objects. A
// part left empty by a plane that missed counts as well.
TEST_F(MeshDestroyTest, EachCascadeDoublesThePartsAndTheyKeepTheWholeVolume) {
    for (int cascades : {0, 1, 2, 3}) {
        SCOPED_TRACE(cascades);
        MeshDestroy& crate = MakeCrate(cascades);
        // The Ref turns false when the object is destroyed, which a plain pointer or reference
        // could not show.
        engine::Ref<GameObject> source(&crate.gameObject());
        crate.DestroyMesh();
        const std::vector<MeshDestroy*> parts = PartsBesides(&crate);
        ASSERT_EQ(parts.size(), size_t{1} << cascades);
        EXPECT_TRUE(source) << "the shattered object goes at the end of the frame";

        // Closure is checked on single cuts: after several, slivers of cap below the orientation limit
        // (a cross product of 1e-5) may face either way, which moves the volume by next to nothing.
        double volume = 0;
        for (const MeshDestroy* part : parts)
            volume += Volume(PartOf(MeshOfPart(*part)));
        // Volumes come from mesh vertices, so the crate's scale of 2 plays no part and the sum is
        // that of the unit cube.
        EXPECT_NEAR(volume, 1.0, 1e-3);

        world.RunFrame(0.02f);
        EXPECT_FALSE(source);
        EXPECT_EQ(PartsBesides(nullptr).size(), size_t{1} << cascades);
        // Clears the world, or the next round would count these parts along with its own.
        for (MeshDestroy* part : PartsBesides(nullptr))
            engine::Object::DestroyImmediate(&part->gameObject());
    }
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(MeshDestroyTest, NoCascadesReplacesTheObjectWithOneWholeCopy) {
    MeshDestroy& crate = MakeCrate(0, 2.5f);
    // This reference and `crate` are valid only while the source lives, so the test runs no frame
    // after DestroyMesh.
    const engine::Mesh& source = *crate.GetComponent<engine::MeshFilter>()->mesh();
    crate.DestroyMesh();
    const std::vector<MeshDestroy*> parts = PartsBesides(&crate);
    ASSERT_EQ(parts.size(), 1u);
    const MeshDestroy& copy = *parts.front();
    const GameObject& go = copy.gameObject();

    EXPECT_EQ(go.name(), "Crate");
    EXPECT_EQ(go.transform().position(), crate.transform().position());
    // The dot product of two equal unit quaternions is 1; the margin allows for rounding.
    EXPECT_TRUE(Quaternion::Dot(go.transform().rotation(), crate.transform().rotation()) > 0.99999f);
    EXPECT_EQ(go.transform().localScale(), crate.transform().localScale());

    const engine::Mesh& mesh = MeshOfPart(copy);
    EXPECT_NE(&mesh, &source) << "each part gets its own mesh";
    EXPECT_EQ(mesh.name(), source.name());
    EXPECT_EQ(mesh.vertices, source.vertices);
    EXPECT_EQ(mesh.normals, source.normals);
    EXPECT_EQ(mesh.uv, source.uv);
    ASSERT_EQ(mesh.subMeshCount(), source.subMeshCount());
    EXPECT_EQ(mesh.GetTriangles(0), source.GetTriangles(0));
    EXPECT_EQ(mesh.bounds(), source.bounds());

    // Compares pointers: the parts share the source's materials, in the same order, whereas the
    // mesh is their own.
    EXPECT_EQ(go.GetComponent<engine::MeshRenderer>()->sharedMaterials(),
              (std::vector<std::shared_ptr<engine::Material>>{m_Red, m_Blue}));
    const auto* collider = go.GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->convex);
    // The collider and the filter must hold the very same mesh object, not merely equal ones.
    EXPECT_EQ(collider->sharedMesh.get(), &mesh);
    EXPECT_NE(go.GetComponent<engine::Rigidbody>(), nullptr);
}

// The cascade count is handed on unchanged, not counted down, so a part that is shattered again
// splits as often as the original did.
TEST_F(MeshDestroyTest, PartsCarryTheirOwnMeshDestroyWithTheSameSettings) {
    struct Case {
        int cascades;
        float force;
    } cases[] = {{1, 0.0f}, {2, 3.5f}};
    for (const Case& c : cases) {
        MeshDestroy& crate = MakeCrate(c.cascades, c.force);
        crate.DestroyMesh();
        for (const MeshDestroy* part : PartsBesides(&crate)) {
            EXPECT_EQ(part->CutCascades, c.cascades);
            EXPECT_EQ(part->ExplodeForce, c.force);
        }
        // Ends the frame so that the source is gone and the loop below meets only parts.
        world.RunFrame(0.02f);
        for (MeshDestroy* part : PartsBesides(nullptr))
            engine::Object::DestroyImmediate(&part->gameObject());
    }
}

TEST_F(MeshDestroyTest, APartCanBeShatteredAgain) {
    MeshDestroy& crate = MakeCrate(1);
    crate.DestroyMesh();
    world.RunFrame(0.02f);
    std::vector<MeshDestroy*> parts = PartsBesides(nullptr);
    ASSERT_EQ(parts.size(), 2u);
    // A cut may miss the mesh and leave one of the two parts without vertices, so the one with
    // geometry is picked for the second round.
    MeshDestroy* full = MeshOfPart(*parts[0]).vertices.empty() ? parts[1] : parts[0];
    full->DestroyMesh();
    world.RunFrame(0.02f);
    // Of two parts one is replaced by two new ones: 2 - 1 + 2 = 3.
    EXPECT_EQ(PartsBesides(nullptr).size(), 3u);
}

// While triangles are being added the box grows from an empty one at the origin, so it is too
// large for a mesh that lies elsewhere. MakeGameobject then replaces it with the box of the
// finished mesh, so code that needs the true centre has to read it after that call.
TEST_F(MeshDestroyTest, BoxHoldsTheOriginWhileCuttingAndTheMeshBoxAfterwards) {
    MeshDestroy& crate = MakeCrate(1, 0.0f, {5, 5, 5});
    const Part whole = Part::FromMesh(*crate.GetComponent<engine::MeshFilter>()->mesh());
    EXPECT_FALSE(whole.Bounds.Contains({0, 0, 0})) << "the first part takes the mesh's own box";

    Part half = crate.GenerateMesh(whole, Plane({1, 0, 0}, {5, 5, 5}), true);
    EXPECT_TRUE(half.Bounds.Contains({0, 0, 0}));
    half.MakeGameobject(crate);
    ASSERT_TRUE(half.GameObject);
    EXPECT_FALSE(half.Bounds.Contains({0, 0, 0}));
    EXPECT_EQ(half.Bounds, half.GameObject->GetComponent<engine::MeshFilter>()->mesh()->bounds());
    // The cube spans 4.5 to 5.5 and the kept half 5 to 5.5, which puts its centre at 5.25. A box
    // still holding the origin would give 2.75.
    EXPECT_NEAR(half.Bounds.center.x, 5.25f, 1e-5f);
}

TEST_F(MeshDestroyTest, ExplodeForcePushesFromTheBoxCentreAndZeroGivesNoPush) {
    struct Case {
        float force;
        float expectedVelocityX; // one 0.02 s step of force × box centre x on a 1 kg body
    } cases[] = {{0.0f, 0.0f}, {4.0f, 0.08f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        // One whole part (no cut) whose box centre is (1, 0, 0) in mesh space.
        MeshDestroy& crate = MakeCrate(0, c.force, {1, 0, 0}, false);
        // The height must not enter the push. A centre taken in world space would add an upward
        // part of 4 × 10 × 0.02 = 0.8 to the velocity, which the check on y below would notice.
        crate.transform().SetPosition({0, 10, 0});
        crate.DestroyMesh();
        const std::vector<MeshDestroy*> parts = PartsBesides(&crate);
        ASSERT_EQ(parts.size(), 1u);
        engine::Ref<engine::Rigidbody> body(parts.front()->GetComponent<engine::Rigidbody>());
        world.RunFrame(0.03f); // one fixed step of 0.02 s
        ASSERT_TRUE(body);
        // Velocity is force × centre × step / mass: 4 × 1 × 0.02 / 1 = 0.08.
        EXPECT_NEAR(body->velocity().x, c.expectedVelocityX, 1e-4f);
        EXPECT_EQ(body->velocity().z, 0.0f);
        EXPECT_LT(body->velocity().y, 0.0f) << "it falls either way";
        // Without a force the values must be exactly zero, so no tolerance is given here.
        if (c.force == 0.0f) {
            EXPECT_EQ(body->velocity().x, 0.0f);
            EXPECT_EQ(body->angularVelocity(), Vector3());
        }
        // Removes the part so that the next case again finds exactly one; the source already went
        // with the frame.
        engine::Object::DestroyImmediate(&body->gameObject());
    }
}

// The method is found by a string the compiler does not check, so renaming DestroyMesh must be
// matched wherever events name it.
TEST_F(MeshDestroyTest, ACallByMethodNameShattersTheObject) {
    MeshDestroy& crate = MakeCrate(2);
    engine::Ref<GameObject> source(&crate.gameObject());
    engine::PersistentEvent onClick;
    onClick.AddCall({engine::Ref<engine::Object>(&crate), "DestroyMesh", {}});
    onClick.Invoke();
    EXPECT_EQ(PartsBesides(&crate).size(), 4u);
    world.RunFrame(0.02f);
    EXPECT_FALSE(source);
}

TEST_F(MeshDestroyTest, SceneDataSetsTheFieldsAndAButtonBindsDestroyMesh) {
    // The names added here have to equal the strings in the JSON below, which is how the
    // components find their mesh and material.
    engine::AssetRegistry& registry = *engine::AssetRegistry::Current();
    registry.Add("models/TestCube", MeshOf(Cube()));
    registry.Add("materials/TestRed", m_Red);
    const engine::Template crate("templates/TestCrate.json", engine::Json::parse(R"({
        "name": "Crate",
        "components": [
            { "type": "MeshFilter", "sharedMesh": "models/TestCube" },
            { "type": "MeshRenderer", "materials": ["materials/TestRed"] },
            { "type": "MeshDestroy", "CutCascades": 2, "ExplodeForce": 1.5 }
        ],
        "children": [
            { "name": "Smash",
              "components": [ { "type": "Button",
                "onClick": [ { "target": "Crate", "component": "MeshDestroy", "method": "DestroyMesh" } ] } ] }
        ]
    })"));
    GameObject* root = engine::Instantiate(crate);
    ASSERT_NE(root, nullptr) << testing::PrintToString(engine::Log::Errors());
    engine::Ref<GameObject> source(root);
    const MeshDestroy* settings = root->GetComponent<MeshDestroy>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->CutCascades, 2);
    EXPECT_EQ(settings->ExplodeForce, 1.5f);

    // The button sits on a child and names its target, so this also covers a binding that reaches
    // from the child up to the root.
    root->GetComponentInChildren<engine::Button>()->onClick.Invoke();
    // `settings` belongs to the source object and may be used only until the frame below is run.
    const std::vector<MeshDestroy*> parts = PartsBesides(settings);
    EXPECT_EQ(parts.size(), 4u);
    for (const MeshDestroy* part : parts)
        EXPECT_EQ(part->ExplodeForce, 1.5f);
    world.RunFrame(0.02f);
    EXPECT_FALSE(source);
    EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
}

// Each case spoils one thing DestroyMesh needs. It must then log the reason, create no parts and
// keep the object.
TEST_F(MeshDestroyTest, AnObjectThatCannotBeCutIsReportedAndLeftWhole) {
    struct Case {
        const char* what;
        void (*breakIt)(GameObject&);
        const char* message;
    } cases[] = {
        {"no filter", [](GameObject& go) { engine::Object::DestroyImmediate(go.GetComponent<engine::MeshFilter>()); },
         "no MeshFilter with a mesh"},
        {"no mesh", [](GameObject& go) { go.GetComponent<engine::MeshFilter>()->SetMesh(nullptr); },
         "no MeshFilter with a mesh"},
        {"no renderer",
         [](GameObject& go) { engine::Object::DestroyImmediate(go.GetComponent<engine::MeshRenderer>()); },
         "no MeshRenderer"},
        {"normals", [](GameObject& go) { go.GetComponent<engine::MeshFilter>()->mesh()->normals.clear(); },
         "cannot cut mesh 'Cube': 0 normals for 24 vertices"},
        {"indices",
         [](GameObject& go) {
             auto& mesh = *go.GetComponent<engine::MeshFilter>()->mesh();
             std::vector<uint32_t> triangles = mesh.GetTriangles(0);
             // The cube has 24 vertices, so valid indices run from 0 to 23.
             triangles[1] = 99;
             mesh.SetTriangles(triangles, 0);
         },
         "cannot cut mesh 'Cube': sub-mesh 0 refers to vertex 99 of 24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first two cases expect the same message, so a line left over from one could make the
        // next pass.
        engine::Log::Clear();
        MeshDestroy& crate = MakeCrate(1);
        engine::Ref<GameObject> source(&crate.gameObject());
        c.breakIt(crate.gameObject());
        crate.DestroyMesh();
        // Destruction waits for the end of the frame; without this step the object would still be
        // there even if it had been marked to go.
        world.RunFrame(0.02f);
        EXPECT_TRUE(source);
        EXPECT_TRUE(PartsBesides(&crate).empty());
        EXPECT_TRUE(LogHas(std::string("MeshDestroy on 'Crate': ") + c.message))
            << testing::PrintToString(engine::Log::Errors());
        engine::Object::DestroyImmediate(source.Get());
    }
}

// A negative count acts like zero, giving one whole copy and no error. A count above the limit is
// cut down to it and reported, since the number of objects doubles with each cascade.
TEST_F(MeshDestroyTest, NegativeCascadesCutNothingAndTooManyAreClamped) {
    MeshDestroy& crate = MakeCrate(-3);
    crate.DestroyMesh();
    EXPECT_EQ(PartsBesides(&crate).size(), 1u);
    EXPECT_TRUE(engine::Log::Errors().empty());
    world.RunFrame(0.02f);
    for (MeshDestroy* part : PartsBesides(nullptr))
        engine::Object::DestroyImmediate(&part->gameObject());

    MeshDestroy& huge = MakeCrate(MeshDestroy::k_MaxCutCascades + 20);
    huge.DestroyMesh();
    // The limit is 10, so 30 requested cascades end in 2^10 = 1024 parts.
    EXPECT_EQ(PartsBesides(&huge).size(), size_t{1} << MeshDestroy::k_MaxCutCascades);
    EXPECT_TRUE(LogHas("MeshDestroy on 'Crate': CutCascades 30 is more than 10"));
}

TEST_F(MeshDestroyTest, AnEmptyPartWaitsWithItsColliderOff) {
    MeshDestroy& crate = MakeCrate(1);
    const Part whole = Part::FromMesh(*crate.GetComponent<engine::MeshFilter>()->mesh());
    // The cube spans -0.5 to 0.5, so nothing of it lies on the positive side of x = 10.
    Part empty = crate.GenerateMesh(whole, Plane({1, 0, 0}, {10, 0, 0}), true);
    ASSERT_TRUE(empty.Vertices.empty());
    empty.MakeGameobject(crate);
    ASSERT_TRUE(empty.GameObject);
    EXPECT_FALSE(empty.GameObject->GetComponent<engine::MeshCollider>()->enabled());
    // The part has a body but no geometry; two frames with its collider disabled must pass without
    // an error in the log.
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
}
