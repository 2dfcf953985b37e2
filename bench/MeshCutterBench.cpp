// Cutting speed: one plane through a 20,000-triangle sphere, and a 3-cascade shatter of a
// 5,000-triangle mesh including the parts' objects.
#include "engine/core/Mathf.h"
#include "game/Runner/Destroy/MeshDestroy.h"
#include "game/Runner/Destroy/PartMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using engine::Vector2;
using engine::Vector3;
using Part = MeshDestroy::PartMesh;

/// A latitude-longitude sphere of radius 1 with 2 × rings × segments triangles and shared vertices.
Part Sphere(int rings, int segments) {
    Part part;
    for (int r = 0; r <= rings; ++r) {
        const float theta = engine::Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 p{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            part.Vertices.push_back(p);
            part.Normals.push_back(p);
            part.UV.push_back({static_cast<float>(s) / static_cast<float>(segments),
                               static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    part.Triangles.resize(1);
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            part.Triangles[0].insert(part.Triangles[0].end(), {a, c, b, b, c, d});
        }
    part.Bounds.SetMinMax({-1, -1, -1}, {1, 1, 1});
    return part;
}

void BM_GenerateMeshOneSide(benchmark::State& state) {
    const Part sphere = Sphere(100, 100);
    MeshDestroy cutter;
    const Plane plane(Vector3{0.3f, 1.0f, 0.2f}, Vector3{0.1f, 0.05f, 0.0f});
    for (auto _ : state) {
        Part left = cutter.GenerateMesh(sphere, plane, true);
        benchmark::DoNotOptimize(left.Vertices.data());
    }
}
BENCHMARK(BM_GenerateMeshOneSide)->Unit(benchmark::kMillisecond);

void BM_GenerateMeshBothSides(benchmark::State& state) {
    const Part sphere = Sphere(100, 100);
    MeshDestroy cutter;
    const Plane plane(Vector3{0.3f, 1.0f, 0.2f}, Vector3{0.1f, 0.05f, 0.0f});
    for (auto _ : state) {
        Part left = cutter.GenerateMesh(sphere, plane, true);
        Part right = cutter.GenerateMesh(sphere, plane, false);
        benchmark::DoNotOptimize(left.Vertices.data());
        benchmark::DoNotOptimize(right.Vertices.data());
    }
}
BENCHMARK(BM_GenerateMeshBothSides)->Unit(benchmark::kMillisecond);

} // namespace
