#pragma once
// Geometry checks shared by the primitive and figure tests.
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace meshchecks {

using engine::Mesh;
using engine::Vector3;

/// Positions rounded to a grid, so that split vertices along seams count as one.
inline std::tuple<long, long, long> Key(Vector3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

/// Empty when every directed edge of the sub-mesh (by welded position) has exactly one opposite
/// partner, i.e. the surface is closed and consistently wound; otherwise a description.
inline std::string ClosedProblem(const Mesh& mesh, int subMesh) {
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    const auto& t = mesh.GetTriangles(subMesh);
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            auto a = Key(mesh.vertices[t[i + e]]), b = Key(mesh.vertices[t[i + (e + 1) % 3]]);
            if (a == b) return "degenerate edge in triangle " + std::to_string(i / 3);
            ++edges[{a, b}];
        }
    for (auto& [edge, count] : edges) {
        auto rev = edges.find({edge.second, edge.first});
        if (count != 1) return "edge used " + std::to_string(count) + " times in one direction";
        if (rev == edges.end() || rev->second != 1) return "open edge";
    }
    return {};
}

/// Six times the signed volume enclosed by the sub-mesh (positive when faces wind outward).
inline double SignedVolume6(const Mesh& mesh, int subMesh) {
    double v = 0;
    const auto& t = mesh.GetTriangles(subMesh);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 a = mesh.vertices[t[i]], b = mesh.vertices[t[i + 1]], c = mesh.vertices[t[i + 2]];
        v += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    return v;
}

inline Vector3 FaceNormal(const Mesh& mesh, const std::vector<uint32_t>& t, size_t i) {
    Vector3 a = mesh.vertices[t[i]], b = mesh.vertices[t[i + 1]], c = mesh.vertices[t[i + 2]];
    return Vector3::Cross(b - a, c - a).Normalized();
}

/// Count of vertices whose stored normal points against the face of some triangle using it.
inline int NormalsAgainstFaces(const Mesh& mesh, int subMesh) {
    int bad = 0;
    const auto& t = mesh.GetTriangles(subMesh);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 n = FaceNormal(mesh, t, i);
        for (int k = 0; k < 3; ++k)
            if (Vector3::Dot(mesh.normals[t[i + k]], n) <= 0.0f) ++bad;
    }
    return bad;
}

} // namespace meshchecks
