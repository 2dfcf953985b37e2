/*
 * Checks the world-space bounds that mesh and line renderers report, and what a mesh renderer puts
 * into the queue. Objects are placed, scaled, turned or parented through their transforms, and the
 * bounds are read straight afterwards without running a frame, so they have to reflect the current
 * placement at once.
 */
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace render_test;
using testing_support::Near;

namespace {

TEST(MeshRendererBounds, FollowTheObjectsPlacement) {
    testing_support::TestWorld tw;
    auto* r = AddMeshObject(tw.world, "Box", Box({2, 1, 4}), Color::White(), {1, 2, 3});
    EXPECT_TRUE(Near(r->bounds().center, {1, 2, 3}));
    EXPECT_TRUE(Near(r->bounds().size(), {2, 1, 4}));

    r->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Near(r->bounds().size(), {4, 2, 8}));

    // The scale goes back to 1 first, so that only the turn shows: 2 by 4 in x and z becomes 4 by
    // 2.
    r->transform().SetLocalScale({1, 1, 1});
    r->transform().SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(r->bounds().size(), {4, 1, 2})) << "a quarter turn swaps x and z";
}

TEST(MeshRendererBounds, ParentsMoveThem) {
    testing_support::TestWorld tw;
    GameObject* parent = tw.Make("Parent");
    parent->transform().SetPosition({10, 0, 0});
    auto* r = AddMeshObject(tw.world, "Box", Box({1, 1, 1}), Color::White(), {0, 0, 0});
    // With false the child keeps its local position (0, 0, 0) and so moves to the parent's x of
    // 10. Keeping the world position would leave it at the origin and prove nothing.
    r->transform().SetParent(&parent->transform(), false);
    EXPECT_TRUE(Near(r->bounds().center, {10, 0, 0}));
}

TEST(MeshRendererBounds, WithoutAMeshAreAPointAtTheObject) {
    testing_support::TestWorld tw;
    auto* r = AddMeshObject(tw.world, "Empty", nullptr, Color::White(), {4, 5, 6});
    EXPECT_TRUE(Near(r->bounds().center, {4, 5, 6}));
    EXPECT_TRUE(Near(r->bounds().size(), {0, 0, 0}));
    RenderQueue q;
    // Submitting without a mesh must be harmless and add no entry.
    r->Submit(q);
    EXPECT_TRUE(q.meshes().empty());
}

TEST(MeshRenderer, SubmitsEachSubMeshWithItsMaterial) {
    testing_support::TestWorld tw;
    auto mesh = Box({1, 1, 1});
    // A copy of all 36 indices, still complete after sub-mesh 0 is cut down. The first 6, one face
    // of the box, stay in sub-mesh 0 and the other 30 go to sub-mesh 1.
    auto all = mesh->GetTriangles(0);
    mesh->SetTriangles({all.begin(), all.begin() + 6}, 0);
    mesh->SetTriangles({all.begin() + 6, all.end()}, 1);
    auto* r = AddMeshObject(tw.world, "Two", mesh, Color::White(), {});
    auto red = std::make_shared<Material>(Color::Red()), black = std::make_shared<Material>(Color::Black());
    r->SetSharedMaterials({red, black});
    r->castShadows = false;
    RenderQueue q;
    r->Submit(q);
    ASSERT_EQ(q.meshes().size(), 2u);
    // The queue holds plain material pointers, so the materials must outlive it; here red and
    // black do.
    EXPECT_EQ(q.meshes()[0].material, red.get());
    EXPECT_EQ(q.meshes()[1].material, black.get());
    EXPECT_EQ(q.meshes()[1].subMesh, 1);
    EXPECT_FALSE(q.meshes()[0].castShadows);
}

TEST(LineRendererBounds, HoldTheDrawnPointsAndHalfTheWidth) {
    testing_support::TestWorld tw;
    auto* l = tw.Make("Line")->AddComponent<LineRenderer>();
    l->SetPositionCount(3);
    std::vector<Vector3> pts = {{0, 0, 0}, {2, 4, 0}, {-2, 1, 6}};
    l->SetPositions(pts);
    l->startWidth = 0.2f;
    l->endWidth = 1.0f;
    // Half of the wider end, 1.0 / 2 = 0.5, is added on all sides. The points span x from -2 to 2,
    // which gives -2.5 to 2.5, and z from 0 to 6, which gives -0.5 to 6.5.
    Bounds b = l->bounds();
    EXPECT_TRUE(Near(b.min(), {-2.5f, -0.5f, -0.5f}));
    EXPECT_TRUE(Near(b.max(), {2.5f, 4.5f, 6.5f}));
}

} // namespace
