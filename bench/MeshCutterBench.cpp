// Cutting speed: one plane through a 20,000-triangle sphere, and a 3-cascade shatter of a
// 5,000-triangle mesh including the parts' objects.
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Runner/Destroy/MeshDestroy.h"
#include "game/Runner/Destroy/PartMesh.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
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

/// Both sides, as a cascade makes them. The allocator is told to keep freed memory (as a game that has
/// warmed up does) so that the figure is the cutter's and not the kernel's handing out fresh pages; the
/// page faults per iteration are counted to show it.
void BM_GenerateMeshBothSides(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    const Part sphere = Sphere(100, 100);
    MeshDestroy cutter;
    const Plane plane(Vector3{0.3f, 1.0f, 0.2f}, Vector3{0.1f, 0.05f, 0.0f});
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        Part left = cutter.GenerateMesh(sphere, plane, true);
        Part right = cutter.GenerateMesh(sphere, plane, false);
        benchmark::DoNotOptimize(left.Vertices.data());
        benchmark::DoNotOptimize(right.Vertices.data());
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["page_faults"] = static_cast<double>(after.ru_minflt - before.ru_minflt) /
                                    static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_GenerateMeshBothSides)->Unit(benchmark::kMillisecond);

/// A 5,000-triangle ball, placed and shattered three cascades deep: the cuts, the 8 part objects with
/// their meshes, renderers, colliders, bodies and pushes, and the removal request. The physics step that
/// later builds the parts' hulls is left out (see the next benchmark).
void BM_DestroyMeshThreeCascades(benchmark::State& state) {
    app::RegisterAllTypes();
    engine::World world;
    const std::shared_ptr<engine::Mesh> ball = Sphere(50, 50).ToMesh("Ball");
    const auto paint = std::make_shared<engine::Material>();
    const bool withStep = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* go = world.CreateGameObject("Ball");
        go->AddComponent<engine::MeshFilter>()->SetMesh(ball);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({paint});
        auto* destroy = go->AddComponent<MeshDestroy>();
        destroy->CutCascades = 3;
        destroy->ExplodeForce = 2.0f;
        state.ResumeTiming();

        destroy->DestroyMesh();
        if (withStep) world.RunFrame(0.02f);

        state.PauseTiming();
        for (MeshDestroy* part : world.FindObjectsOfType<MeshDestroy>(true))
            engine::Object::DestroyImmediate(&part->gameObject());
        world.RunFrame(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DestroyMeshThreeCascades)->Arg(0)->ArgName("withPhysicsStep")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyMeshThreeCascades)->Arg(1)->ArgName("withPhysicsStep")->Unit(benchmark::kMillisecond);

} // namespace
