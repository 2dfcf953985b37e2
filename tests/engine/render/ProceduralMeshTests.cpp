/*
 * Checks the geometry of the generated primitives directly, without files or a registry. The solid
 * shapes share one set of parameterized tests that look for a closed surface, outward winding,
 * matching normals, expected bounds and a plausible volume, using the helpers in `meshchecks`. The
 * plane is open and has no volume, so it gets a test of its own. The remaining tests fix exact
 * vertex and triangle counts and the handling of unusable segment counts.
 */
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMeshes.h"
#include "tests/engine/render/ProceduralMeshChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace engine;

namespace {

// One solid to test. `make` is a function so that the mesh is built inside the running test and
// not while the test list is being put together, and `size` is the full extent of the bounds.
struct PrimitiveCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;
    /// Smallest share of the bounding box the closed shape must fill.
    double minFill;
};

// Lets the test framework print a case by its name in messages.
std::ostream& operator<<(std::ostream& os, const PrimitiveCase& c) { return os << c.name; }

class ClosedPrimitive : public ::testing::TestWithParam<PrimitiveCase> {};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST_P(ClosedPrimitive, IsClosedWithOutwardNormalsAndExpectedBounds) {
    auto mesh = GetParam().make();
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->subMeshCount(), 1);
    const size_t n = mesh->vertices.size();
    ASSERT_GT(n, 0u);
    EXPECT_EQ(mesh->normals.size(), n);
    EXPECT_EQ(mesh->uv.size(), n);
    EXPECT_TRUE(mesh->boneIndices.empty());
    const auto& tris = mesh->GetTriangles(0);
    ASSERT_EQ(tris.size() % 3, 0u);
    // Each index is checked before the geometry checks below use it to read a vertex; a failure
    // here ends the test.
    for (uint32_t i : tris)
        ASSERT_LT(i, n);
    for (const Vector2& uv : mesh->uv) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }

    EXPECT_EQ(meshchecks::ClosedProblem(*mesh, 0), "");
    EXPECT_GT(meshchecks::SignedVolume6(*mesh, 0), 0.0);
    EXPECT_EQ(meshchecks::NormalsAgainstFaces(*mesh, 0), 0);
    // Convex and centred: every face looks away from the centre.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        // The solids are centred on the origin, so the triangle's midpoint also serves as the
        // direction pointing away from the centre.
        Vector3 c = (mesh->vertices[tris[i]] + mesh->vertices[tris[i + 1]] + mesh->vertices[tris[i + 2]]) / 3.0f;
        ASSERT_GT(Vector3::Dot(meshchecks::FaceNormal(*mesh, tris, i), c), 0.0f) << "triangle " << i / 3;
    }
    ExpectNear(mesh->bounds().center, Vector3::Zero());
    ExpectNear(mesh->bounds().size(), GetParam().size);
}

TEST_P(ClosedPrimitive, VolumeIsCloseToTheIdealShape) {
    // A coarse check that catches missing caps, doubled rings or a wrong radius.
    auto mesh = GetParam().make();
    Vector3 s = GetParam().size;
    double box = static_cast<double>(s.x) * s.y * s.z;
    // The helper returns six times the volume, hence the division.
    double v = meshchecks::SignedVolume6(*mesh, 0) / 6.0;
    EXPECT_GT(v, GetParam().minFill * box);
    // A solid cannot exceed its bounding box. The small margin is for rounding, since a box fills
    // its bounds completely.
    EXPECT_LE(v, box * 1.0001);
}

// The smallest fill sits just below the true share of the box. A sphere fills π/6, about 0.52, and
// a round cylinder π/4, about 0.785. The coarse sphere with 4 segments and 2 rings is an
// octahedron filling 1/6, so 0.16. The square cylinder has a diagonal of 2 and fills half, so
// 0.499. A capsule whose height of 0.2 is less than its diameter of 1 becomes a sphere.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ClosedPrimitive,
    ::testing::Values(
        PrimitiveCase{"Box",
                      [] {
                          return ProceduralMeshes::Box({2, 3, 4});
                      },
                      {2, 3, 4},
                      0.999},
        PrimitiveCase{"UnitBox", [] { return ProceduralMeshes::Box(); }, {1, 1, 1}, 0.999},
        PrimitiveCase{"Sphere", [] { return ProceduralMeshes::Sphere(0.5f, 16, 10); }, {1, 1, 1}, 0.45},
        PrimitiveCase{"CoarseSphere", [] { return ProceduralMeshes::Sphere(2.0f, 4, 2); }, {4, 4, 4}, 0.16},
        PrimitiveCase{"Capsule", [] { return ProceduralMeshes::Capsule(0.5f, 2.0f); }, {1, 2, 1}, 0.6},
        PrimitiveCase{"ShortCapsuleIsASphere", [] { return ProceduralMeshes::Capsule(0.5f, 0.2f); }, {1, 1, 1}, 0.45},
        PrimitiveCase{"Cylinder", [] { return ProceduralMeshes::Cylinder(0.5f, 2.0f, 16); }, {1, 2, 1}, 0.75},
        PrimitiveCase{"SquareCylinder", [] { return ProceduralMeshes::Cylinder(1.0f, 1.0f, 4); }, {2, 1, 2}, 0.499}),
    [](const auto& info) { return info.param.name; });

TEST(ProceduralMeshTests, BoxHasTwelveFlatTriangles) {
    auto mesh = ProceduralMeshes::Box();
    EXPECT_EQ(mesh->triangleCount(), 12u);
    // Four vertices for each of the six faces: corners are not shared between faces, so each face
    // can keep its own flat normal.
    EXPECT_EQ(mesh->vertices.size(), 24u);
    for (size_t i = 0; i < mesh->normals.size(); ++i)
        EXPECT_FLOAT_EQ(mesh->normals[i].Magnitude(), 1.0f);
}

TEST(ProceduralMeshTests, SphereVerticesLieOnTheRadius) {
    auto mesh = ProceduralMeshes::Sphere(1.5f, 12, 8);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        EXPECT_NEAR(mesh->vertices[i].Magnitude(), 1.5f, 1e-4f);
        // On a sphere around the origin the position itself points outward, so a positive product
        // means that the normal does too.
        EXPECT_GT(Vector3::Dot(mesh->normals[i], mesh->vertices[i]), 0.0f);
    }
    // Poles close with fans, so no triangle collapses: segments × (2 × rings − 2).
    EXPECT_EQ(mesh->triangleCount(), 12u * (2u * 8u - 2u));
}

TEST(ProceduralMeshTests, PlaneFacesUpAndSpansItsSize) {
    auto mesh = ProceduralMeshes::Plane(4.0f, 6.0f, 2, 3);
    ASSERT_EQ(mesh->subMeshCount(), 1);
    // 2 by 3 cells need 3 by 4 grid points, and each cell is two triangles, 12 in all.
    EXPECT_EQ(mesh->vertices.size(), 3u * 4u);
    EXPECT_EQ(mesh->triangleCount(), 2u * 2u * 3u);
    ExpectNear(mesh->bounds().size(), {4, 0, 6});
    const auto& t = mesh->GetTriangles(0);
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        ExpectNear(meshchecks::FaceNormal(*mesh, t, i), Vector3::Up());
    for (const Vector3& n : mesh->normals)
        ExpectNear(n, Vector3::Up());
    EXPECT_EQ(meshchecks::NormalsAgainstFaces(*mesh, 0), 0);
}

TEST(ProceduralMeshTests, NonsenseSegmentCountsAreRaisedToAUsableShape) {
    // Zero, negative and too small counts are raised to a minimum. The result must still be a
    // closed solid with outward faces, not just a mesh that has some triangles.
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    } cases[] = {{"sphere", ProceduralMeshes::Sphere(1.0f, 0, -4)},
                 {"capsule", ProceduralMeshes::Capsule(1.0f, 3.0f, 1, 0)},
                 {"cylinder", ProceduralMeshes::Cylinder(1.0f, 1.0f, -1)}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.mesh->triangleCount(), 0u);
        EXPECT_EQ(meshchecks::ClosedProblem(*c.mesh, 0), "");
        EXPECT_GT(meshchecks::SignedVolume6(*c.mesh, 0), 0.0);
    }
    auto plane = ProceduralMeshes::Plane(1.0f, 1.0f, 0, -2);
    // Both counts are raised to 1, which leaves a single cell of two triangles.
    EXPECT_EQ(plane->triangleCount(), 2u);
}
