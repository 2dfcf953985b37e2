/*
 * Checks the generated humanoid mesh and the renderer that draws it. The first tests read one
 * shared mesh: its sub-meshes, its size, its bone weights and where its vertices land under a
 * palette from HumanoidSkeleton. The later ones put a SkinnedMeshRenderer in a World and follow
 * its mesh, bounds and materials into a RenderQueue. The bone matrices then come from an Animator
 * on the object or an ancestor, or from the bind pose when there is none.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/HumanoidSkeleton.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/ProceduralMeshChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace engine;

namespace {

std::shared_ptr<Mesh> Figure() {
    // Built on the first call and shared by every later one, so a test must not change it: the
    // change would show up in the tests that run after it.
    static std::shared_ptr<Mesh> mesh = HumanoidFigure::BuildMesh();
    return mesh;
}

/// Where vertex i lands under a bone palette.
Vector3 Skinned(const Mesh& mesh, size_t i, std::span<const glm::mat4> palette) {
    // Linear blend skinning: w = 1 lets the matrices' translations apply, and each of the four
    // bones moves the bind position by its own matrix before the weighted results are added.
    // Vertex i owns entries i * 4 to i * 4 + 3 of both arrays.
    glm::vec4 p(mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z, 1.0f), out(0.0f);
    for (size_t k = 0; k < 4; ++k)
        out += mesh.boneWeights[i * 4 + k] * (palette[mesh.boneIndices[i * 4 + k]] * p);
    return {out.x, out.y, out.z};
}

/// Highest weight bone of a vertex.
size_t MainBone(const Mesh& mesh, size_t i) {
    size_t best = 0;
    // The strict comparison lets the earlier slot win a tie: weights 0.5, 0.5, 0, 0 give the bone
    // in slot 0.
    for (size_t k = 1; k < 4; ++k)
        if (mesh.boneWeights[i * 4 + k] > mesh.boneWeights[i * 4 + best]) best = k;
    return mesh.boneIndices[i * 4 + best];
}

} // namespace

TEST(FigureTests, MeshHasThreeClosedOutwardSubMeshes) {
    const Mesh& mesh = *Figure();
    ASSERT_EQ(mesh.subMeshCount(), HumanoidFigure::k_SubMeshCount);
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        SCOPED_TRACE(s);
        // Stops here if a sub-mesh is empty, because the loop over its indices would then pass
        // without checking anything.
        ASSERT_FALSE(mesh.GetTriangles(s).empty());
        for (uint32_t i : mesh.GetTriangles(s))
            ASSERT_LT(i, mesh.vertices.size());
        EXPECT_EQ(meshchecks::ClosedProblem(mesh, s), "");
        // In a closed mesh the signed volume is positive only when the triangles wind outward
        // overall; an inside-out sub-mesh would come out negative.
        EXPECT_GT(meshchecks::SignedVolume6(mesh, s), 0.0);
        EXPECT_EQ(meshchecks::NormalsAgainstFaces(mesh, s), 0);
    }
    // Low-poly enough for thirty on screen.
    EXPECT_LT(mesh.triangleCount(), 5000u);
}

TEST(FigureTests, StandsOnTheGroundAboutOnePointEightTall) {
    const Bounds b = Figure()->bounds();
    EXPECT_NEAR(b.min().y, 0.0f, 1e-3f);
    EXPECT_GT(b.size().y, 1.7f);
    EXPECT_LT(b.size().y, 1.9f);
    EXPECT_NEAR(b.center.x, 0.0f, 1e-4f);
    // Less than half as wide as it is tall means the arms hang down in the bind pose; spread arms
    // would make it much wider.
    EXPECT_LT(b.size().x, b.size().y * 0.5f);
    EXPECT_LT(b.size().z, b.size().x);
}

TEST(FigureTests, FacesForwardWithEyesOnTheHead) {
    const Mesh& mesh = *Figure();
    Vector3 sum;
    const auto& eyes = mesh.GetTriangles(HumanoidFigure::k_DetailSubMesh);
    // Averages over triangle corners, so a vertex used by several triangles counts several times.
    // That still gives x = 0 for a pair of eyes mirrored about the middle.
    for (uint32_t i : eyes)
        sum += mesh.vertices[i];
    Vector3 c = sum / static_cast<float>(eyes.size());
    EXPECT_GT(c.z, 0.12f);
    EXPECT_GT(c.y, 1.5f);
    EXPECT_NEAR(c.x, 0.0f, 1e-3f);
}

TEST(FigureTests, EveryVertexHasFourWeightsSummingToOne) {
    const Mesh& mesh = *Figure();
    const size_t n = mesh.vertices.size();
    ASSERT_EQ(mesh.boneIndices.size(), n * 4);
    ASSERT_EQ(mesh.boneWeights.size(), n * 4);
    // Set once some weight lies strictly between 0 and 1. A mesh tied rigidly to single bones
    // would pass the sum check too, so this is what shows the blending.
    bool blended = false;
    for (size_t i = 0; i < n; ++i) {
        float sum = 0;
        for (size_t k = 0; k < 4; ++k) {
            ASSERT_LT(mesh.boneIndices[i * 4 + k], k_HumanoidBoneCount);
            ASSERT_GE(mesh.boneWeights[i * 4 + k], 0.0f);
            sum += mesh.boneWeights[i * 4 + k];
            if (mesh.boneWeights[i * 4 + k] > 0.0f && mesh.boneWeights[i * 4 + k] < 1.0f) blended = true;
        }
        ASSERT_NEAR(sum, 1.0f, 1e-5f) << "vertex " << i;
    }
    EXPECT_TRUE(blended) << "the torso should bend smoothly between spine bones";
}

TEST(FigureTests, EveryBoneMovesSomeVertices) {
    const Mesh& mesh = *Figure();
    // Each vertex counts once, for its heaviest bone, so a bone that only ever has a minor share
    // fails the test.
    std::array<int, k_HumanoidBoneCount> counts{};
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        ++counts[MainBone(mesh, i)];
    for (size_t b = 0; b < k_HumanoidBoneCount; ++b)
        EXPECT_GT(counts[b], 0) << HumanoidSkeleton::Name(static_cast<HumanoidBone>(b));
}

TEST(FigureTests, BindPoseLeavesTheMeshInPlace) {
    const Mesh& mesh = *Figure();
    std::array<glm::mat4, k_HumanoidBoneCount> palette;
    // A default pose has no rotations, so the palette must cancel out the bind pose and return
    // each vertex to where it started. Every seventh vertex is sampled.
    HumanoidSkeleton::Palette(HumanoidPose{}, palette);
    for (size_t i = 0; i < mesh.vertices.size(); i += 7) {
        Vector3 p = Skinned(mesh, i, palette);
        ASSERT_NEAR((p - mesh.vertices[i]).Magnitude(), 0.0f, 1e-5f);
    }
}

TEST(FigureTests, RaisingTheUpperArmCarriesTheHandAboveTheShoulder) {
    const Mesh& mesh = *Figure();
    HumanoidPose pose;
    // Swing the right arm out and up, 160 degrees about the forward axis.
    pose[HumanoidBone::UpperArmR] = Quaternion::AngleAxis(160.0f, Vector3::Forward());
    std::array<glm::mat4, k_HumanoidBoneCount> palette;
    // Only the upper arm is turned, so the hand rises only if Palette passes a parent's rotation
    // down the chain to its children.
    HumanoidSkeleton::Palette(pose, palette);
    const float shoulder = HumanoidSkeleton::BindPosition(HumanoidBone::UpperArmR).y;
    int hands = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        size_t bone = MainBone(mesh, i);
        Vector3 p = Skinned(mesh, i, palette);
        if (bone == BoneIndex(HumanoidBone::HandR)) {
            ++hands;
            // An arm hanging straight down and turned by 160 degrees ends with its hand at
            // -cos(160 degrees) = 0.94 of the arm's length above the shoulder, which leaves ample
            // room over the 0.3 margin.
            ASSERT_GT(p.y, shoulder + 0.3f);
        } else if (bone == BoneIndex(HumanoidBone::HandL)) {
            // The left arm is on another branch of the skeleton and must not move at all.
            ASSERT_NEAR((p - mesh.vertices[i]).Magnitude(), 0.0f, 1e-5f);
        }
    }
    // Without this the test would pass on a mesh where no vertex belongs mainly to the right hand.
    EXPECT_GT(hands, 0);
}

namespace {

struct FigureFixture : ::testing::Test {
    // Declared first because the initializers below use it; members are built in this order and
    // destroyed in reverse, so the world outlives both pointers.
    World world;
    GameObject* go = world.CreateGameObject("Runner");
    SkinnedMeshRenderer* smr = go->AddComponent<SkinnedMeshRenderer>();
};

// One transform to apply to the figure, with the size its world-aligned bounds should then have.
struct BoundsCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    Vector3 expectedSize;
};

} // namespace

TEST_F(FigureFixture, BuildsTheRunnerWhenNoMeshIsSet) {
    ASSERT_TRUE(smr->sharedMesh());
    EXPECT_EQ(smr->sharedMesh()->subMeshCount(), HumanoidFigure::k_SubMeshCount);
    EXPECT_EQ(smr->localBounds(), smr->sharedMesh()->bounds());
}

TEST_F(FigureFixture, HeightIsKnownBeforeTheRendererWakes) {
    // A controller earlier on the object reads the height in its own Awake.
    GameObject* later = world.CreateGameObject("Later");
    // Deactivated before the renderer is added, so the component has not woken when its bounds are
    // read. The mesh must therefore be supplied on demand, and it is the same one the other
    // renderer uses.
    later->SetActive(false);
    auto* fresh = later->AddComponent<SkinnedMeshRenderer>();
    EXPECT_GT(fresh->bounds().size().y, 1.7f);
    EXPECT_EQ(fresh->sharedMesh(), smr->sharedMesh());
    // Cleared before waking, to show that waking does not put the default figure back.
    fresh->SetSharedMesh(nullptr);
    later->SetActive(true);
    EXPECT_EQ(fresh->sharedMesh(), nullptr) << "a mesh set to none stays none";
}

TEST_F(FigureFixture, BoundsFollowTheTransform) {
    const Vector3 s = smr->sharedMesh()->bounds().size();
    // Quarter turns keep the box aligned with the axes, so the expected sizes are exact swaps: 90
    // degrees about y trades x with z, and 90 degrees about z trades x with y.
    const BoundsCase cases[] = {
        {"still", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, s},
        {"moved", {3, 0, 40}, {0, 0, 0}, {1, 1, 1}, s},
        {"giant", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, s * 2.0f},
        {"turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {s.z, s.y, s.x}},
        {"lying", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {s.y, s.x, s.z}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        go->transform().SetLocalPosition(c.position);
        go->transform().SetLocalEulerAngles(c.euler);
        go->transform().SetLocalScale(c.scale);
        Bounds b = smr->bounds();
        EXPECT_NEAR(b.size().x, c.expectedSize.x, 1e-4f);
        EXPECT_NEAR(b.size().y, c.expectedSize.y, 1e-4f);
        EXPECT_NEAR(b.size().z, c.expectedSize.z, 1e-4f);
        // The box's centre is above the object's origin, so it has to be rotated and scaled with
        // the object, not just moved.
        Vector3 centre = go->transform().TransformPoint(smr->localBounds().center);
        EXPECT_NEAR((b.center - centre).Magnitude(), 0.0f, 1e-4f);
    }
    // The height a runner reads at set-up: twice the half-height at its default size.
    go->transform().SetLocalEulerAngles({0, 0, 0});
    go->transform().SetLocalScale({1, 1, 1});
    EXPECT_NEAR(smr->bounds().extents.y * 2.0f, s.y, 1e-5f);
}

TEST_F(FigureFixture, ASetBoxReplacesTheMeshBox) {
    // Centre first, then size: a box 2 high centred at y = 1. Scaled by 3 it is 6 high and centred
    // at y = 3.
    smr->SetLocalBounds(Bounds({0, 1, 0}, {1, 2, 1}));
    go->transform().SetLocalScale({3, 3, 3});
    EXPECT_NEAR(smr->bounds().size().y, 6.0f, 1e-4f);
    EXPECT_NEAR(smr->bounds().center.y, 3.0f, 1e-4f);
    smr->SetSharedMesh(nullptr);
    EXPECT_NEAR(smr->bounds().size().y, 6.0f, 1e-4f) << "kept without a mesh";
}

TEST_F(FigureFixture, SubmitsEverySubMeshWithOneSharedPalette) {
    RenderQueue queue;
    smr->Submit(queue);
    EXPECT_TRUE(queue.meshes().empty()) << "nothing to draw without a material";

    auto body = std::make_shared<Material>(Color::White());
    auto gold = std::make_shared<Material>(Color::Hex(0xFFC400));
    smr->SetSharedMaterials({body, gold});
    auto* animator = go->AddComponent<Animator>();
    animator->SetFloat("Speed", 9.0f);
    // The frame gives the animator its update before Submit takes the palette, which is compared
    // matrix by matrix below.
    world.RunFrame(1.0f / 60.0f);
    smr->Submit(queue);
    ASSERT_EQ(queue.meshes().size(), 3u);
    // One palette for all three draws, not one each, which is why every draw has bone offset 0.
    ASSERT_EQ(queue.bones().size(), k_HumanoidBoneCount);
    for (int i = 0; i < 3; ++i) {
        const MeshDraw& d = queue.meshes()[static_cast<size_t>(i)];
        EXPECT_EQ(d.subMesh, i);
        EXPECT_EQ(d.mesh, smr->sharedMesh().get());
        EXPECT_EQ(d.boneOffset, 0u);
        EXPECT_EQ(d.boneCount, k_HumanoidBoneCount);
        // A sub-mesh without its own slot uses the last material.
        EXPECT_EQ(d.material, i == 0 ? body.get() : gold.get());
    }
    auto palette = animator->bonePalette();
    for (size_t b = 0; b < k_HumanoidBoneCount; ++b)
        EXPECT_EQ(queue.bones()[b], palette[b]);
}

TEST_F(FigureFixture, AnimatorOnAnAncestorDrivesTheFigure) {
    GameObject* root = world.CreateGameObject("Root");
    auto* animator = root->AddComponent<Animator>();
    go->transform().SetParent(&root->transform());
    smr->SetSharedMaterials({std::make_shared<Material>()});
    EXPECT_EQ(smr->animator(), animator);
    // A frame is run after this before the renderer is asked again, so the removal has taken
    // effect and the lookup must not return the old pointer.
    animator->Destroy(animator);
    world.RunFrame(0.016f);
    EXPECT_EQ(smr->animator(), nullptr);
    RenderQueue queue;
    smr->Submit(queue);
    // A full palette is still sent without an animator, because the mesh's bone indices refer to
    // it.
    ASSERT_EQ(queue.bones().size(), k_HumanoidBoneCount);
    EXPECT_EQ(queue.bones()[0], glm::mat4(1.0f)) << "the bind pose without an animator";
}
