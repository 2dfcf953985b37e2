/*
 * Breaks real game objects from their templates and checks the pieces that replace them. For
 * crates, explosive systems and the bridge, Look measures the visible volume and box before the
 * break, and ExpectShardsOf holds the shards to both. Runners are checked differently, because
 * their pieces are authored body parts listed in a template. Each test must measure first, then
 * break, then fetch the copy by name with Newest.
 */
#include "tests/game/Runner/Destroy/CutTestMeshes.h"

#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Destroy/DestructibleRemote.h"

#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace cuttest;
using namespace engine;

namespace {

/// The rendered parts of an object, in world space: what a player sees of it.
struct Look {
    double volume = 0;
    Bounds box;
    bool any = false;
    // Moves a copy of the vertices into world space before measuring, so the object's scale
    // counts: a unit cube scaled by 2 adds 8. The volume is a signed sum over triangles and is
    // right only for closed meshes that face out.
    void Add(const Mesh& mesh, const Transform& at) {
        Part world = PartOf(mesh);
        for (Vector3& v : world.Vertices)
            v = at.TransformPoint(v);
        volume += Volume(world);
        for (const Vector3& v : world.Vertices) {
            // The box starts at the first vertex. Growing a default box instead could pull in a
            // point the object never touches, such as the origin for an object at z 40.
            if (!any) box = Bounds(v, Vector3::Zero());
            any = true;
            box.Encapsulate(v);
        }
    }
    static Look Of(const GameObject& root) {
        Look look;
        // A filter without a mesh, or without a renderer beside it, draws nothing and is left out.
        for (MeshFilter* f : root.GetComponentsInChildren<MeshFilter>())
            if (f->mesh() && f->GetComponent<MeshRenderer>()) look.Add(*f->mesh(), f->transform());
        return look;
    }
};

// Holds a world with the systems a break needs. The assets pointer belongs to that world and is
// valid for as long as the fixture lives.
struct BrokenCopies : ::testing::Test {
    testing_support::TestWorld t;
    AssetRegistry* assets = nullptr;

    BrokenCopies() {
        app::RegisterAllTypes();
        assets = &t.world.AddSystem<AssetRegistry>(AssetRegistry::DefaultContentRoot());
        t.world.AddSystem<PreferenceStore>();
        t.world.AddSystem<SceneManager>();
    }
    GameObject* Spawn(const std::string& path, Vector3 at) {
        auto tpl = assets->LoadTemplate(path);
        EXPECT_NE(tpl, nullptr) << path;
        // The turn of 30 degrees keeps the object off the world axes, so a copy that loses its
        // rotation shows up in the box check. A missing template gives null, which the tests check
        // for.
        return tpl ? Instantiate(tpl, at, Quaternion::Euler(0, 30, 0)) : nullptr;
    }
    /// The newest root object of that name.
    GameObject* Newest(const std::string& name) {
        GameObject* found = nullptr;
        // A later match replaces an earlier one, so the last root of that name wins. Copies left
        // by earlier breaks may therefore stay in the scene.
        for (GameObject* go : t.world.activeScene()->GetRootGameObjects())
            if (go->name() == name && !go->destroyPending()) found = go;
        return found;
    }

    /// Every piece is a solid shard made at the break (no stock mesh), with a hull, a body and the
    /// part's look; together they fill what the intact object showed, and stay inside it.
    void ExpectShardsOf(const Look& intact, GameObject& copy, size_t count) {
        // A fatal check in here leaves only this helper; the calling test goes on. A wrong count
        // is non-fatal, so the pieces that do exist are still examined.
        ASSERT_TRUE(intact.any);
        std::vector<Transform*> pieces = copy.transform().children();
        EXPECT_EQ(pieces.size(), count);
        Look shards;
        for (Transform* piece : pieces) {
            SCOPED_TRACE(piece->gameObject().name());
            auto* filter = piece->gameObject().GetComponent<MeshFilter>();
            ASSERT_NE(filter, nullptr);
            ASSERT_NE(filter->mesh(), nullptr);
            EXPECT_EQ(assets->PathOf(*filter->mesh()), "");
            // Also catches shards turned inside out, since their signed volume would be negative.
            EXPECT_GT(Volume(PartOf(*filter->mesh())), 1e-6);
            auto* hull = piece->gameObject().GetComponent<MeshCollider>();
            ASSERT_NE(hull, nullptr);
            // The collider must use the very mesh that is drawn, compared by pointer, so shape and
            // picture cannot drift apart.
            EXPECT_EQ(hull->sharedMesh, filter->mesh());
            EXPECT_NE(piece->gameObject().GetComponent<Rigidbody>(), nullptr);
            auto* renderer = piece->gameObject().GetComponent<MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_FALSE(renderer->sharedMaterials().empty());
            // Each shard turns about its own middle.
            EXPECT_TRUE(testing_support::Near(filter->mesh()->bounds().center, Vector3::Zero(), 1e-4f));
            shards.Add(*filter->mesh(), *piece);
        }
        // Gaps between shards lower the sum and overlaps raise it. The tolerance is a thousandth:
        // an object of volume 2 may be off by 0.002.
        EXPECT_NEAR(shards.volume, intact.volume, intact.volume * 1e-3);
        const float slack = 1e-3f;
        // Equal volume alone would also hold for shards in the wrong place, so their common box
        // must lie within the intact one on each axis.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(shards.box.min()[axis], intact.box.min()[axis] - slack) << axis;
            EXPECT_LE(shards.box.max()[axis], intact.box.max()[axis] + slack) << axis;
        }
    }
};

TEST_F(BrokenCopies, CratesAndExplosiveSystemsBreakIntoShardsOfTheirOwnMeshes) {
    const struct {
        const char* intact;
        const char* broken;
        size_t shards;
    } cases[] = {
        // The crate's body makes eight shards, its face and the six strokes of its letter one each.
        {"templates/race/Crate.json", "CrateBroken", 15},
        {"templates/race/ExplosiveSystem.json", "BarrelBroken", 15},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intact);
        GameObject* object = Spawn(c.intact, {x, 0, 40});
        ASSERT_NE(object, nullptr);
        // The next object stands 10 units further along x, clear of the shards already lying
        // there.
        x += 10;
        t.RunFrames(1, 0.02f);
        // Taken before Explode, while the object is still whole.
        const Look intact = Look::Of(*object);
        object->GetComponent<Destructible>()->Explode(object->transform().position(), 0, 0, 0, 999);
        GameObject* copy = Newest(c.broken);
        ASSERT_NE(copy, nullptr);
        ExpectShardsOf(intact, *copy, c.shards);
    }
    // The message is evaluated only when the check fails, and then the list has a first entry to
    // show.
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(BrokenCopies, TheSameObjectAlwaysBreaksTheSameWay) {
    std::vector<std::vector<Vector3>> firstShards;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The two crates stand at x 0 and x 20, so cuts that depended on the world position would
        // differ between the rounds.
        GameObject* crate = Spawn("templates/race/Crate.json", {20.0f * static_cast<float>(round), 0, 10});
        ASSERT_NE(crate, nullptr);
        t.RunFrames(1, 0.02f);
        crate->GetComponent<Destructible>()->Explode(crate->transform().position(), 0, 0, 0, 999);
        GameObject* copy = Newest("CrateBroken");
        ASSERT_NE(copy, nullptr);
        // The vertices are compared in each shard's own space, so the 20 units between the crates
        // do not enter into it.
        std::vector<std::vector<Vector3>> shards;
        for (Transform* piece : copy->transform().children())
            shards.push_back(piece->gameObject().GetComponent<MeshFilter>()->mesh()->vertices);
        if (round == 0) {
            firstShards = shards;
            continue;
        }
        // The same cuts wherever it stands (up to the rounding of its placement).
        ASSERT_EQ(shards.size(), firstShards.size());
        for (size_t i = 0; i < shards.size(); ++i) {
            // Shards and their vertices are compared by index, so the order in which the cutter
            // produces them has to repeat as well.
            ASSERT_EQ(shards[i].size(), firstShards[i].size()) << i;
            for (size_t v = 0; v < shards[i].size(); ++v)
                ASSERT_TRUE(testing_support::Near(shards[i][v], firstShards[i][v], 1e-3f)) << i << " " << v;
        }
    }
}

TEST_F(BrokenCopies, TheBridgeBreaksIntoShardsOfItsDeckAndGantry) {
    SceneManager::LoadScene("RunnerLevelEditor");
    t.RunFrames(2, 0.02f);
    GameObject* bridge = GameObject::Find("Bridge");
    ASSERT_NE(bridge, nullptr);
    GameObject* deck = GameObject::Find("Bridge/Deck");
    ASSERT_NE(deck, nullptr);
    // Measured from the Deck child alone, not from the whole Bridge, so the shards must add up to
    // what Deck and its children draw.
    const Look intact = Look::Of(*deck);
    auto* remote = bridge->GetComponent<DestructibleRemote>();
    ASSERT_NE(remote, nullptr);
    // Calls the trigger handler directly, with the bridge's own collider standing in for a
    // visitor, so no physics step is needed to set off the break.
    remote->OnTriggerEnter(*bridge->GetComponent<Collider>());
    GameObject* copy = Newest("BridgeBroken");
    ASSERT_NE(copy, nullptr);
    // Twenty planks, two rails, twelve posts and the gantry: 38 parts, 87 shards.
    ExpectShardsOf(intact, *copy, 87);
}

TEST_F(BrokenCopies, RunnersStillBreakIntoTheirBodyParts) {
    for (const char* path : {"templates/race/Enemy.json", "templates/race/EnemyGiant.json"}) {
        SCOPED_TRACE(path);
        GameObject* runner = Spawn(path, {0, 0, 60});
        ASSERT_NE(runner, nullptr);
        t.RunFrames(1, 0.02f);
        // The path is copied out before Explode, so finding the copy afterwards does not depend on
        // the runner still being there.
        const std::string brokenPath = runner->GetComponent<Destructible>()->BrokenPrefab->path();
        const Json& parts = assets->LoadTemplate(brokenPath)->root()["children"];
        runner->GetComponent<Destructible>()->Explode(runner->transform().position(), 0, 0, 0, 999);
        GameObject* copy = Newest(assets->LoadTemplate(brokenPath)->root()["name"].get<std::string>());
        ASSERT_NE(copy, nullptr);
        std::vector<std::string> expected, got;
        for (const Json& part : parts)
            expected.push_back(part["name"].get<std::string>());
        for (Transform* piece : copy->transform().children())
            got.push_back(piece->gameObject().name());
        // Without this, two empty lists would compare equal and the test would pass with no parts
        // at all.
        EXPECT_FALSE(expected.empty());
        // Names must match in number and order, so a missing, extra or swapped part fails.
        EXPECT_EQ(got, expected);
        // Both runners spawn at the same spot, so a frame passes before the next one arrives.
        t.RunFrames(1, 0.02f);
    }
}

} // namespace
