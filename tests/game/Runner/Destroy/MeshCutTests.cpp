#include "tests/game/Runner/Destroy/CutTestMeshes.h"

#include "game/Runner/Destroy/MeshDestroy.h"
#include "game/Runner/Destroy/PartMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cuttest;

namespace {

constexpr float kEps = 1e-5f;

void ExpectNear(Vector3 expected, Vector3 actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, kEps) << what;
    EXPECT_NEAR(expected.y, actual.y, kEps) << what;
    EXPECT_NEAR(expected.z, actual.z, kEps) << what;
}

void ExpectNear(Vector2 expected, Vector2 actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, kEps) << what;
    EXPECT_NEAR(expected.y, actual.y, kEps) << what;
}

/// One triangle with distinct normals and texture coordinates per corner, so blends can be told apart.
Part Triangle(Vector3 a, Vector3 b, Vector3 c) {
    Part part;
    part.Vertices = {a, b, c};
    part.Normals = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    part.UV = {{0, 0}, {1, 0}, {0, 1}};
    part.Triangles = {{0, 1, 2}};
    return part;
}

bool OnPlane(const Plane& plane, Vector3 p) { return std::fabs(plane.GetDistanceToPoint(p)) < 1e-4f; }

/// Cap triangles are the ones with all three corners on the cutting plane.
std::vector<Tri> CapTriangles(const Part& part, const Plane& plane) {
    std::vector<Tri> caps;
    for (const Tri& t : Triangles(part))
        if (OnPlane(plane, t.a) && OnPlane(plane, t.b) && OnPlane(plane, t.c)) caps.push_back(t);
    return caps;
}

} // namespace

TEST(MeshCut, PlaneThatMissesKeepsEverythingOnOneSideAndLeavesTheOtherEmpty) {
    MeshDestroy cutter;
    const Part cube = Cube({5, 5, 5});
    struct Case {
        Plane plane;
        bool fullSide;
    } cases[] = {
        {Plane({1, 0, 0}, {0, 0, 0}), true},   // the cube lies on the positive side
        {Plane({1, 0, 0}, {10, 0, 0}), false}, // ... on the negative side
    };
    for (const Case& c : cases) {
        const Part full = cutter.GenerateMesh(cube, c.plane, c.fullSide);
        const Part empty = cutter.GenerateMesh(cube, c.plane, !c.fullSide);
        ASSERT_EQ(TriangleCount(full), 12u);
        EXPECT_EQ(full.Vertices.size(), 36u) << "no vertex is shared";
        EXPECT_TRUE(CapTriangles(full, c.plane).empty());
        // Unchanged triangles, in their order.
        const auto source = Triangles(cube), kept = Triangles(full);
        for (size_t i = 0; i < source.size(); ++i) {
            EXPECT_EQ(source[i].a, kept[i].a);
            EXPECT_EQ(source[i].b, kept[i].b);
            EXPECT_EQ(source[i].c, kept[i].c);
        }
        EXPECT_NEAR(Volume(full), 1.0, 1e-4);
        EXPECT_TRUE(empty.Vertices.empty());
        EXPECT_TRUE(empty.Triangles.empty());
        EXPECT_EQ(empty.Bounds, engine::Bounds()) << "an empty part keeps the empty box at the origin";
    }
}

TEST(MeshCut, CubeCutThroughItsMiddleGivesTwoClosedHalvesWithOutwardCaps) {
    MeshDestroy cutter;
    const Part cube = Cube();
    struct Case {
        Vector3 normal;
        double capArea;
    } cases[] = {
        {{1, 0, 0}, 1.0},
        {{0, -1, 0}, 1.0},
        {{1, 1, 0}, std::sqrt(2.0)},
        {{1, 1, 1}, 3.0 * std::sqrt(3.0) / 4.0}, // the regular hexagon through six edge midpoints
        {{-1, 2, 0.5f}, -1.0},                   // no simple area; checked side against side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "normal " << c.normal.x << "," << c.normal.y << "," << c.normal.z);
        const Plane plane(c.normal, {0, 0, 0});
        const Part left = cutter.GenerateMesh(cube, plane, true);
        const Part right = cutter.GenerateMesh(cube, plane, false);

        EXPECT_TRUE(IsClosed(left));
        EXPECT_TRUE(IsClosed(right));
        // Both halves of a cube cut through its centre hold half its volume.
        EXPECT_NEAR(Volume(left), 0.5, 1e-4);
        EXPECT_NEAR(Volume(right), 0.5, 1e-4);

        double capLeft = 0, capRight = 0;
        for (const Tri& t : CapTriangles(left, plane))
            capLeft += t.Area();
        for (const Tri& t : CapTriangles(right, plane))
            capRight += t.Area();
        EXPECT_NEAR(capLeft, capRight, 1e-4);
        if (c.capArea > 0) {
            EXPECT_NEAR(capLeft, c.capArea, 1e-4);
        }
        EXPECT_NEAR(Area(left) + Area(right) - capLeft - capRight, 6.0, 1e-4) << "the cube's own surface is kept";

        // The kept side of `left` is the positive one, so its cap faces the negative way, and the reverse.
        for (auto [part, facing] : {std::pair{&left, -plane.normal}, std::pair{&right, plane.normal}}) {
            for (const Tri& t : CapTriangles(*part, plane)) {
                if (t.Area() < 1e-7f) continue;
                ExpectNear(facing, t.Cross().Normalized(), "cap winding");
            }
        }
        // Every vertex of every cap triangle carries the cap normal.
        for (size_t v = 0; v < left.Vertices.size(); v += 3) {
            const Tri t{left.Vertices[v], left.Vertices[v + 1], left.Vertices[v + 2]};
            if (t.Area() > 1e-7f && OnPlane(plane, t.a) && OnPlane(plane, t.b) && OnPlane(plane, t.c)) {
                for (size_t k = 0; k < 3; ++k)
                    ExpectNear(-plane.normal, left.Normals[v + k], "cap normal");
            }
        }
    }
}

TEST(MeshCut, SplitTriangleGetsCutPointsAndBlendsOnTheRaysFromTheLoneCorner) {
    MeshDestroy cutter;
    // B = (2, 0, 0) alone on the positive side of x = 0.5 or x = 1.5; the rays run B → C and B → A.
    const Part triangle = Triangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    struct Case {
        float planeX;
        float factor; // along B → C and B → A alike for this triangle
    } cases[] = {{0.5f, 0.75f}, {1.5f, 0.25f}, {1.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planeX);
        const Plane plane({1, 0, 0}, {c.planeX, 0, 0});
        const float f = c.factor;
        const Vector3 x{2 - 2 * f, 2 * f, 0}, y{2 - 2 * f, 0, 0};
        const Vector3 normalX{1 - f, f, 0}, normalY{1 - f, 0, f}; // blends, not made unit length
        const Vector2 uvX{1 - f, f}, uvY{1 - f, 0};

        const Part left = cutter.GenerateMesh(triangle, plane, true);
        ASSERT_EQ(left.Vertices.size(), 3u) << "the lone corner's triangle (P, X, Y), and no cap from one edge";
        ExpectNear({2, 0, 0}, left.Vertices[0], "P");
        ExpectNear(x, left.Vertices[1], "X");
        ExpectNear(y, left.Vertices[2], "Y");
        ExpectNear({1, 0, 0}, left.Normals[0], "normal P");
        ExpectNear(normalX, left.Normals[1], "normal X");
        ExpectNear(normalY, left.Normals[2], "normal Y");
        ExpectNear({1, 0}, left.UV[0], "uv P");
        ExpectNear(uvX, left.UV[1], "uv X");
        ExpectNear(uvY, left.UV[2], "uv Y");

        // The cut-off side: (X, Q, R) then (X, R, Y) with Q = C and R = A.
        const Part right = cutter.GenerateMesh(triangle, plane, false);
        ASSERT_EQ(right.Vertices.size(), 6u);
        const Vector3 expected[6] = {x, {0, 2, 0}, {0, 0, 0}, x, {0, 0, 0}, y};
        const Vector2 expectedUV[6] = {uvX, {0, 1}, {0, 0}, uvX, {0, 0}, uvY};
        const Vector3 expectedNormal[6] = {normalX, {0, 1, 0}, {0, 0, 1}, normalX, {0, 0, 1}, normalY};
        for (size_t i = 0; i < 6; ++i) {
            ExpectNear(expected[i], right.Vertices[i], "position");
            ExpectNear(expectedUV[i], right.UV[i], "uv");
            ExpectNear(expectedNormal[i], right.Normals[i], "normal");
        }
        EXPECT_EQ(right.Triangles, (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}}));
    }
}

TEST(MeshCut, CornersOnThePlaneGoWithTheNegativeSide) {
    MeshDestroy cutter;
    const Plane plane({0, 0, 1}, {0, 0, 0});
    struct Case {
        float za, zb, zc;
        size_t positiveTriangles, negativeTriangles;
    } cases[] = {
        {0, 0, 0, 0, 1},  // lying in the plane: all negative
        {1, 0, 0, 1, 2},  // one positive corner: split, the positive side keeps the lone corner
        {1, 1, 0, 2, 1},  // one corner on the plane is cut off the positive side
        {-1, 0, 0, 0, 1}, // nothing positive
        {1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.za << " " << c.zb << " " << c.zc);
        const Part triangle = Triangle({0, 0, c.za}, {1, 0, c.zb}, {0, 1, c.zc});
        EXPECT_EQ(TriangleCount(cutter.GenerateMesh(triangle, plane, true)), c.positiveTriangles);
        EXPECT_EQ(TriangleCount(cutter.GenerateMesh(triangle, plane, false)), c.negativeTriangles);
    }
}

TEST(MeshCut, CapTrianglesFanAroundTheFirstCutPointAndFaceAlongTheNormal) {
    struct Case {
        Vector3 normal;
        float size;
        bool keepsOrder;
    } cases[] = {
        {{0, 0, 1}, 1.0f, true},
        {{0, 0, -1}, 1.0f, false},
        // A fan triangle whose cross product is 1e-5 long or less has no plane to test against and
        // keeps the reversed order whichever way the cap faces.
        {{0, 0, 1}, 1e-3f, false},
        {{0, 0, -1}, 1e-3f, false},
    };
    const Vector2 uvHub{0.1f, 0.1f}, uv1{0.2f, 0.2f}, uv2{0.3f, 0.3f}, uv3{0.4f, 0.4f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.z << " " << c.size);
        const Vector3 hub{0, 0, 0}, v1{c.size, 0, 0}, v2{0, c.size, 0}, v3{-c.size, 0, 0};
        MeshDestroy cutter;
        Part part;
        cutter.AddEdge(0, part, c.normal, hub, v1, uvHub, uv1);
        EXPECT_TRUE(cutter.edgeSet);
        EXPECT_EQ(cutter.edgeVertex, hub);
        EXPECT_EQ(cutter.edgeUV, uvHub);
        EXPECT_TRUE(part._Verticies.empty()) << "the first segment only sets the hub";

        cutter.AddEdge(0, part, c.normal, v1, v2, uv1, uv2);
        cutter.AddEdge(0, part, c.normal, v2, v3, uv2, uv3);
        ASSERT_EQ(part._Verticies.size(), 6u);
        const std::vector<Vector3> expected = c.keepsOrder ? std::vector<Vector3>{hub, v1, v2, hub, v2, v3}
                                                           : std::vector<Vector3>{hub, v2, v1, hub, v3, v2};
        EXPECT_EQ(part._Verticies, expected);
        // Texture coordinates keep the segment's order either way.
        EXPECT_EQ(part._UVs, (std::vector<Vector2>{uvHub, uv1, uv2, uvHub, uv2, uv3}));
        EXPECT_EQ(part._Normals, std::vector<Vector3>(6, c.normal));
        for (size_t t = 0; t < 6 && c.size == 1.0f; t += 3) {
            const Tri tri{part._Verticies[t], part._Verticies[t + 1], part._Verticies[t + 2]};
            EXPECT_GT(Vector3::Dot(tri.Cross(), c.normal), 0.0f);
        }
    }
}

TEST(MeshCut, EverySubMeshStartsItsOwnCap) {
    MeshDestroy cutter;
    // Two crossing triangles, one per sub-mesh: each sub-mesh has a single cut segment, so neither may get
    // a cap triangle, which it would if the hub carried over from the first sub-mesh.
    Part part;
    part.Vertices = {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 1}, {1, 0, 1}, {1, 1, 1}};
    part.Normals.assign(6, {0, 0, -1});
    part.UV.assign(6, {0, 0});
    part.Triangles = {{0, 1, 2}, {3, 4, 5}};
    const Plane plane({1, 0, 0}, {0, 0, 0});
    for (bool left : {true, false}) {
        const Part cut = cutter.GenerateMesh(part, plane, left);
        ASSERT_EQ(cut.Triangles.size(), 2u);
        EXPECT_TRUE(CapTriangles(cut, plane).empty());
        EXPECT_EQ(cut.Triangles[0].size(), cut.Triangles[1].size());
    }

    // A cube whose faces are in two sub-meshes gets cap triangles in both lists.
    const Part cube = Cube({}, 1.0f, 1);
    const Plane middle({1, 0.3f, 0.2f}, {0, 0, 0});
    const Part half = cutter.GenerateMesh(cube, middle, true);
    ASSERT_EQ(half.Triangles.size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
        Part only = half;
        only.Triangles[1 - s].clear();
        EXPECT_FALSE(CapTriangles(only, middle).empty()) << "sub-mesh " << s;
    }
}

TEST(MeshCut, SubMeshWithNothingOnThisSideKeepsAnEmptyListBeforeTheNextOne) {
    MeshDestroy cutter;
    Part part;
    part.Vertices = {{-2, 0, 0}, {-1, 0, 0}, {-1, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    part.Normals.assign(6, {0, 0, -1});
    part.UV.assign(6, {0, 0});
    part.Triangles = {{0, 1, 2}, {3, 4, 5}};
    const Part positive = cutter.GenerateMesh(part, Plane({1, 0, 0}, {0, 0, 0}), true);
    ASSERT_EQ(positive.Triangles.size(), 2u);
    EXPECT_TRUE(positive.Triangles[0].empty());
    EXPECT_EQ(positive.Triangles[1], (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(positive.Vertices, (std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
}

TEST(MeshCut, AddTriangleAppendsThreeNewVerticesAndGrowsTheBoxFromTheOrigin) {
    Part part;
    part.AddTriangle(0, {2, 3, 4}, {3, 3, 4}, {2, 5, 4}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0}, {1, 0}, {0, 1});
    part.AddTriangle(0, {2, 3, 4}, {3, 3, 4}, {2, 5, 6}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0}, {1, 0}, {0, 1});
    EXPECT_EQ(part._Triangles, (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}}));
    EXPECT_EQ(part._Verticies.size(), 6u);
    EXPECT_EQ(part._Normals.size(), 6u);
    EXPECT_EQ(part._UVs.size(), 6u);
    ExpectNear({0, 0, 0}, part.Bounds.min(), "the box still holds the origin");
    ExpectNear({3, 5, 6}, part.Bounds.max(), "box max");
    EXPECT_TRUE(part.Vertices.empty()) << "the arrays wait for FillArrays";
    const std::vector<Vector3> vertices = part._Verticies;
    const std::vector<Vector3> normals = part._Normals;
    const std::vector<Vector2> uvs = part._UVs;
    part.FillArrays();
    EXPECT_EQ(part.Vertices, vertices);
    EXPECT_EQ(part.Normals, normals);
    EXPECT_EQ(part.UV, uvs);
    EXPECT_EQ(part.Triangles, (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}}));
    // Moved over, not copied.
    EXPECT_TRUE(part._Verticies.empty());
    EXPECT_TRUE(part._Triangles.empty());
}

TEST(MeshCut, ProblemNamesWhatMakesAPartUncuttable) {
    struct Case {
        const char* what;
        void (*breakIt)(Part&);
        const char* message;
    } cases[] = {
        {"fine", [](Part&) {}, ""},
        {"normals", [](Part& p) { p.Normals.pop_back(); }, "23 normals for 24 vertices"},
        {"uv", [](Part& p) { p.UV.clear(); }, "0 texture coordinates for 24 vertices"},
        {"partial", [](Part& p) { p.Triangles[0].pop_back(); }, "sub-mesh 0 has 35 indices, not whole triangles"},
        {"range", [](Part& p) { p.Triangles[0][4] = 24; }, "sub-mesh 0 refers to vertex 24 of 24"},
        {"negative", [](Part& p) { p.Triangles[0][0] = -1; }, "sub-mesh 0 refers to vertex -1 of 24"},
    };
    for (const Case& c : cases) {
        Part cube = Cube();
        c.breakIt(cube);
        EXPECT_EQ(cube.Problem(), c.message) << c.what;
    }
}
