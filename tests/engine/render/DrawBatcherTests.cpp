/*
 * Checks what RenderQueue accepts and how DrawBatcher turns its items into batches. Each test
 * fills a queue, builds with the eye at the origin, and reads the opaque and transparent batch
 * lists. A batch refers to a run in the shared instances() array, where the per-object data lives:
 * world matrix, colour and bone offset. Items that agree on everything else can therefore share
 * one draw.
 */
#include "tests/engine/render/RenderTestScene.h"

#include "engine/render/DrawBatcher.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace render_test;

namespace {

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); }

TEST(DrawBatcher, SameMeshInManyColoursIsOneBatchWithColoursPerInstance) {
    auto mesh = Box({1, 1, 1});
    // Queued draws hold plain pointers to their materials, so this vector keeps all thirty alive
    // until Build has run.
    std::vector<std::shared_ptr<Material>> mats;
    RenderQueue q;
    for (int i = 0; i < 30; ++i) {
        mats.push_back(std::make_shared<Material>(Color(0.03f * static_cast<float>(i), 0.5f, 0.5f)));
        q.AddMesh(*mesh, 0, *mats.back(), At(static_cast<float>(i), 0, 0));
    }
    DrawBatcher b;
    b.Build(q, {0, 0, 0});
    ASSERT_EQ(b.opaque().size(), 1u);
    EXPECT_EQ(b.opaque()[0].instanceCount, 30u);
    ASSERT_EQ(b.instances().size(), 30u);
    // Instances keep the order they were queued in: number 7 has red 0.03 * 7 = 0.21 and sits at x
    // = 7.
    EXPECT_FLOAT_EQ(b.instances()[7].color.r, 0.21f);
    EXPECT_FLOAT_EQ(b.instances()[7].world[3].x, 7.0f);
}

TEST(DrawBatcher, KindsThatNeedOtherStateSplitBatches) {
    auto mesh = Box({1, 1, 1}), other = Box({2, 2, 2});
    Material plain, textured, water(Color::White(), Shading::Water), twoSided;
    textured.mainTexture = std::make_shared<Texture>(1, 1);
    twoSided.doubleSided = true;
    RenderQueue q;
    q.AddMesh(*mesh, 0, plain, At(0, 0, 0));
    q.AddMesh(*mesh, 0, plain, At(1, 0, 0));
    q.AddMesh(*other, 0, plain, At(2, 0, 0));
    q.AddMesh(*mesh, 0, textured, At(3, 0, 0));
    q.AddMesh(*mesh, 0, water, At(4, 0, 0));
    q.AddMesh(*mesh, 0, twoSided, At(5, 0, 0));
    // Only the false last argument sets this apart from the first two plain boxes, and that is
    // enough for a batch of its own. Seven items with one merged pair give six batches.
    q.AddMesh(*mesh, 0, plain, At(6, 0, 0), false);
    DrawBatcher b;
    b.Build(q, {0, 0, 0});
    EXPECT_EQ(b.opaque().size(), 6u);
    size_t total = 0;
    for (auto& batch : b.opaque())
        total += batch.instanceCount;
    EXPECT_EQ(total, 7u);
}

TEST(DrawBatcher, TransparentItemsComeFarthestFirstAndDoNotCastShadows) {
    auto mesh = Box({1, 1, 1});
    Material glass(Color(1, 1, 1, 0.5f));
    glass.transparent = true;
    RenderQueue q;
    // Queued out of order on purpose; with the eye at the origin, z is also the distance.
    for (float z : {5.0f, 20.0f, 1.0f, 10.0f})
        q.AddMesh(*mesh, 0, glass, At(0, 0, z));
    DrawBatcher b;
    b.Build(q, {0, 0, 0});
    EXPECT_TRUE(b.opaque().empty());
    ASSERT_EQ(b.transparent().size(), 4u);
    float expected[] = {20, 10, 5, 1};
    for (size_t i = 0; i < 4; ++i) {
        // The four boxes share a mesh and a material but still get a batch each, because blending
        // needs them drawn strictly from far to near.
        const MeshBatch& t = b.transparent()[i];
        EXPECT_FLOAT_EQ(b.instances()[t.firstInstance].world[3].z, expected[i]);
        EXPECT_FALSE(t.castShadows);
    }
}

TEST(DrawBatcher, SkinnedItemsKeepTheirBoneOffsets) {
    auto mesh = Box({1, 1, 1});
    Material m;
    RenderQueue q;
    std::vector<glm::mat4> bones(3, glm::mat4(1.0f));
    // The return value is where the item's bones start in the queue's common array: three matrices
    // go to 0..2, so the second item starts at 3.
    uint32_t first = q.AddSkinnedMesh(*mesh, 0, m, At(0, 0, 0), bones);
    uint32_t second = q.AddSkinnedMesh(*mesh, 0, m, At(1, 0, 0), bones);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 3u);
    EXPECT_EQ(q.bones().size(), 6u);
    DrawBatcher b;
    b.Build(q, {0, 0, 0});
    // Different palettes do not split the batch, since the bone offset is stored per instance.
    ASSERT_EQ(b.opaque().size(), 1u);
    EXPECT_TRUE(b.opaque()[0].skinned);
    EXPECT_EQ(b.instances()[1].boneOffset, 3u);
}

TEST(RenderQueue, RefusesItemsThatCannotBeDrawn) {
    auto mesh = Box({1, 1, 1});
    Material m;
    RenderQueue q;
    // The box has only sub-mesh 0, so these two indices miss it on either side.
    q.AddMesh(*mesh, 1, m, glm::mat4(1.0f));
    q.AddMesh(*mesh, -1, m, glm::mat4(1.0f));
    q.AddSkinnedMesh(*mesh, 0, m, glm::mat4(1.0f), 0, 4); // palette too short
    // One point makes no segment, so the line is dropped.
    std::vector<Vector3> one = {{0, 0, 0}};
    q.AddLine(one, LineStyle{});
    q.AddParticles({}, nullptr, false);
    EXPECT_TRUE(q.meshes().empty());
    EXPECT_TRUE(q.lines().empty());
    EXPECT_TRUE(q.particleDraws().empty());
}

TEST(RenderQueue, ClearEmptiesEverything) {
    auto mesh = Box({1, 1, 1});
    Material m;
    RenderQueue q;
    q.AddMesh(*mesh, 0, m, glm::mat4(1.0f));
    std::vector<BillboardParticle> ps(3);
    q.AddParticles(ps, nullptr, true);
    std::vector<Vector3> pts = {{0, 0, 0}, {1, 0, 0}};
    q.AddLine(pts, LineStyle{});
    // Checked before Clear, so that the empty lists afterwards show something was removed.
    EXPECT_EQ(q.particleDraws()[0].count, 3u);
    q.Clear();
    EXPECT_TRUE(q.meshes().empty());
    EXPECT_TRUE(q.particles().empty());
    EXPECT_TRUE(q.linePoints().empty());
}

} // namespace
