#pragma once
// Small meshes and geometric checks shared by the cutter tests.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/Runner/Destroy/PartMesh.h"

#include <memory>

#include <cmath>
#include <vector>

namespace cuttest {

using engine::Vector2;
using engine::Vector3;
using Part = MeshDestroy::PartMesh;

/// A cube of the given size around `centre`, four vertices per face, two triangles per face facing out
/// (the front normal is (b - a) × (c - a)). Faces 0..2 go to sub-mesh 0, faces 3..5 to `lastSubMesh`.
inline Part Cube(Vector3 centre = {}, float size = 1.0f, int lastSubMesh = 0) {
    Part part;
    const Vector3 axes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    part.Triangles.resize(static_cast<size_t>(lastSubMesh) + 1);
    const float h = size * 0.5f;
    for (int f = 0; f < 6; ++f) {
        const Vector3 n = axes[f];
        // Two unit directions across the face.
        const Vector3 u = std::fabs(n.x) > 0.5f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        const Vector3 v = Vector3::Cross(n, u);
        const int base = static_cast<int>(part.Vertices.size());
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            part.Vertices.push_back(centre + n * h + u * (su[k] * h) + v * (sv[k] * h));
            part.Normals.push_back(n);
            part.UV.push_back(uvs[k]);
        }
        // Wind the two triangles so that their cross product points out.
        const Vector3 c0 = part.Vertices[static_cast<size_t>(base)];
        const Vector3 c1 = part.Vertices[static_cast<size_t>(base + 1)];
        const Vector3 c2 = part.Vertices[static_cast<size_t>(base + 2)];
        const bool forward = Vector3::Dot(Vector3::Cross(c1 - c0, c2 - c0), n) > 0;
        std::vector<int>& list = part.Triangles[f < 3 ? 0 : static_cast<size_t>(lastSubMesh)];
        if (forward)
            list.insert(list.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            list.insert(list.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    Vector3 mn = centre - Vector3::One() * h, mx = centre + Vector3::One() * h;
    part.Bounds.SetMinMax(mn, mx);
    return part;
}

struct Tri {
    Vector3 a, b, c;
    Vector3 Cross() const { return Vector3::Cross(b - a, c - a); }
    float Area() const { return Cross().Magnitude() * 0.5f; }
};

/// Zero area up to rounding: the corners lie on one line (fans over collinear cut points make these).
inline bool IsDegenerate(const Tri& t) {
    const float longest =
        std::fmax((t.b - t.a).SqrMagnitude(), std::fmax((t.c - t.b).SqrMagnitude(), (t.a - t.c).SqrMagnitude()));
    return t.Cross().Magnitude() <= 1e-5f * longest;
}

inline std::vector<Tri> Triangles(const Part& part) {
    std::vector<Tri> out;
    for (const auto& list : part.Triangles)
        for (size_t j = 0; j + 2 < list.size(); j += 3)
            out.push_back({part.Vertices[static_cast<size_t>(list[j])], part.Vertices[static_cast<size_t>(list[j + 1])],
                           part.Vertices[static_cast<size_t>(list[j + 2])]});
    return out;
}

inline size_t TriangleCount(const Part& part) {
    size_t n = 0;
    for (const auto& list : part.Triangles)
        n += list.size() / 3;
    return n;
}

/// Signed volume, positive when the surface is closed and faces out.
inline double Volume(const Part& part) {
    double v = 0;
    for (const Tri& t : Triangles(part))
        v += Vector3::Dot(t.a, Vector3::Cross(t.b, t.c)) / 6.0;
    return v;
}

/// The part's arrays as a mesh, the way scene data would hold the model.
inline std::shared_ptr<engine::Mesh> MeshOf(const Part& part, const std::string& name = "Cube") {
    return part.ToMesh(name);
}

/// A mesh's arrays back as a part, for the checks above.
inline Part PartOf(const engine::Mesh& mesh) { return Part::FromMesh(mesh); }

inline double Area(const Part& part) {
    double a = 0;
    for (const Tri& t : Triangles(part))
        a += t.Area();
    return a;
}

/// Closed and consistently wound: every edge of every non-degenerate triangle is covered exactly once by
/// edges running the other way along the same line (cut points split edges, so one edge may meet several).
inline bool IsClosed(const Part& part, float eps = 1e-4f) {
    struct Edge {
        Vector3 from, to;
    };
    std::vector<Edge> edges;
    for (const Tri& t : Triangles(part)) {
        if (IsDegenerate(t)) continue;
        edges.push_back({t.a, t.b});
        edges.push_back({t.b, t.c});
        edges.push_back({t.c, t.a});
    }
    for (const Edge& e : edges) {
        const float length = (e.to - e.from).Magnitude();
        const Vector3 dir = (e.to - e.from) / length;
        float covered = 0;
        for (const Edge& o : edges) {
            if (Vector3::Dot(o.to - o.from, dir) >= 0) continue;
            if (Vector3::Cross(o.from - e.from, dir).Magnitude() > eps) continue;
            if (Vector3::Cross(o.to - e.from, dir).Magnitude() > eps) continue;
            const float lo = std::fmax(0.0f, Vector3::Dot(o.to - e.from, dir));
            const float hi = std::fmin(length, Vector3::Dot(o.from - e.from, dir));
            if (hi > lo) covered += hi - lo;
        }
        // Cut points of neighbouring triangles come out a few ulps apart; a hole or an overlap is a
        // whole segment.
        if (std::fabs(covered - length) > 1e-3f) return false;
    }
    return true;
}

} // namespace cuttest
