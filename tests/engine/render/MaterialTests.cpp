/*
 * Pins down when a renderer shares a material with others and when it holds its own. Reading
 * through `material()` or `materials()` swaps each shared slot for a private copy, while
 * `sharedMaterial()` returns what is in the slot without copying. The later tests cover slot
 * lookup by sub-mesh index, the copy of a single material, and the pixel storage of a texture.
 * Pointer comparisons show whether two holders use the same object, and colour comparisons show
 * whether a change leaked through.
 */
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

using namespace render_test;

namespace {

// Both renderers end `SetUp` holding the same `shared` pointer, so a difference between them later
// comes from what the test did. The odd colour 0.2, 0.4, 0.6 matches none of the named colours the
// tests write.
struct TwoRenderers : ::testing::Test {
    testing_support::TestWorld tw;
    std::shared_ptr<Material> shared = std::make_shared<Material>(Color(0.2f, 0.4f, 0.6f));
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    void SetUp() override {
        auto mesh = Box({1, 1, 1});
        a = AddMeshObject(tw.world, "A", mesh, Color::White(), {});
        b = AddMeshObject(tw.world, "B", mesh, Color::White(), {});
        a->SetSharedMaterial(shared);
        b->SetSharedMaterial(shared);
    }
};

TEST_F(TwoRenderers, ReadingMaterialCopiesItSoChangesStayOnOneRenderer) {
    a->material()->color = Color::Red();
    EXPECT_EQ(shared->color, Color(0.2f, 0.4f, 0.6f)) << "the shared material is untouched";
    EXPECT_EQ(b->sharedMaterial()->color, Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(a->sharedMaterial()->color, Color::Red());
    EXPECT_NE(a->sharedMaterial(), shared);
}

TEST_F(TwoRenderers, TheCopyIsMadeOnceAndKeptOnLaterReads) {
    auto first = a->material();
    first->color = Color::Yellow();
    EXPECT_EQ(a->material(), first);
    EXPECT_EQ(a->material()->color, Color::Yellow());
}

TEST_F(TwoRenderers, ChangingTheSharedMaterialShowsEverywhereItIsShared) {
    a->sharedMaterial()->color = Color::Black();
    EXPECT_EQ(b->sharedMaterial()->color, Color::Black());
}

TEST_F(TwoRenderers, ASharedMaterialSetAfterACopyIsCopiedAgainOnRead) {
    // The result is dropped because the call matters only for its side effect: `a` now holds a
    // copy. Setting the shared material again must also forget that ownership, or the next read
    // would hand out `shared` itself and turn it red.
    a->material();
    a->SetSharedMaterial(shared);
    a->material()->color = Color::Red();
    EXPECT_EQ(shared->color, Color(0.2f, 0.4f, 0.6f));
}

TEST_F(TwoRenderers, SetMaterialMakesItTheRenderersOwn) {
    auto mine = std::make_shared<Material>(Color::White());
    a->SetMaterial(mine);
    EXPECT_EQ(a->material(), mine) << "no copy of a material set as the renderer's own";
}

TEST_F(TwoRenderers, MaterialsCopiesEverySlot) {
    auto second = std::make_shared<Material>(Color::Black());
    a->SetSharedMaterials({shared, second});
    const auto& own = a->materials();
    // The size is asserted first because the next lines index both slots.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], second);
    own[1]->color = Color::White();
    EXPECT_EQ(second->color, Color::Black());
}

TEST(Renderer, EmptyMaterialListsGiveNull) {
    testing_support::TestWorld tw;
    auto* r = AddMeshObject(tw.world, "A", Box({1, 1, 1}), Color::White(), {});
    r->SetSharedMaterials({});
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->MaterialFor(0), nullptr);
    r->SetSharedMaterial(nullptr);
    EXPECT_TRUE(r->sharedMaterials().empty()) << "null does not add a slot";
}

TEST(Renderer, SubMeshesBeyondTheMaterialListUseTheLastMaterial) {
    testing_support::TestWorld tw;
    auto* r = AddMeshObject(tw.world, "A", Box({1, 1, 1}), Color::White(), {});
    auto m0 = std::make_shared<Material>(), m1 = std::make_shared<Material>();
    r->SetSharedMaterials({m0, m1});
    EXPECT_EQ(r->MaterialFor(0), m0.get());
    EXPECT_EQ(r->MaterialFor(1), m1.get());
    // With two slots, index 5 falls back to slot 1, the last one. A negative index gives null and
    // does not fall back.
    EXPECT_EQ(r->MaterialFor(5), m1.get());
    EXPECT_EQ(r->MaterialFor(-1), nullptr);
}

TEST(Material, CopyIsIndependentAndSharesTheTexture) {
    Material m(Color(0.1f, 0.2f, 0.3f, 0.5f), Shading::Water);
    m.SetName("Sea");
    m.mainTexture = std::make_shared<Texture>(2, 2);
    m.transparent = true;
    m.emission = Color(0.5f, 0.5f, 0.5f);
    m.textureScale = {2, 3};
    m.doubleSided = true;
    auto c = m.Copy();
    EXPECT_EQ(c->name(), "Sea");
    EXPECT_EQ(c->color, m.color);
    EXPECT_EQ(c->shading, Shading::Water);
    EXPECT_TRUE(c->water());
    EXPECT_TRUE(c->transparent);
    EXPECT_TRUE(c->doubleSided);
    EXPECT_EQ(c->emission, m.emission);
    EXPECT_EQ(c->textureScale.x, 2);
    // This compares pointers: the copy refers to the same texture object, so painting on that
    // texture shows in both materials.
    EXPECT_EQ(c->mainTexture, m.mainTexture);
    c->color = Color::White();
    EXPECT_EQ(m.color, Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(Texture, PixelsRoundTripAndStayInside) {
    Texture t(3, 2);
    t.SetPixel(2, 1, Color(1, 0.5f, 0, 1));
    Color c = t.GetPixel(2, 1);
    EXPECT_NEAR(c.r, 1, 1e-6);
    // Channels are stored in 8 bits and rounded: 0.5 × 255 = 127.5 becomes 128, so it reads back
    // as 128/255, slightly above 0.5.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(t.GetPixel(3, 0), Color::Clear());
    EXPECT_EQ(t.GetPixel(-1, 0), Color::Clear());
    // Read before both the outside write and the fill, so the later check shows only that the
    // version grew over the two together.
    uint64_t v = t.version();
    t.SetPixel(5, 5, Color::White()); // outside: ignored
    EXPECT_EQ(t.pixels().size(), 3u * 2u * 4u);
    t.Fill(Color(0, 0, 1, 1));
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.GetPixel(0, 0), Color(0, 0, 1, 1));
    // A negative width counts as 0, which leaves no pixels even though the height is 2.
    t.Resize(-4, 2);
    EXPECT_EQ(t.width(), 0);
    EXPECT_TRUE(t.pixels().empty());
}

} // namespace
