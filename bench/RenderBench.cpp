/*
 * Measures what it costs to draw a race-like scene, first as CPU preparation alone and then as
 * complete off-screen frames. Both benchmarks build the same Race fixture, which fills a world and
 * steps it until its particle effects are steady. The first passes that world through BuildQueue
 * and then the batcher, without stepping it. The second adds a RenderSystem with an off-screen
 * output to the world, so that running a frame also draws it, and reads the pixels back. The
 * quality level is shared state outside the fixture, so it is set for the run and put back
 * afterwards.
 */
#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/HeadlessGraphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr float k_Dt = 1.0f / 60.0f;

/// A race seen by its chase camera: 30 running figures in 8 colours, 200 props (crates, barrels,
/// fences) and 5 effects holding 500 particles in all.
struct Race {
    World world;
    Camera* camera = nullptr;
    // Queue and batcher live in the fixture, not in the timed loop, so the same two objects are
    // filled again on every iteration.
    RenderQueue queue;
    DrawBatcher batcher;

    Race() {
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->transform().SetPosition({0, 4, -7});
        cam->transform().SetEulerAngles({15, 0, 0});
        camera = cam->AddComponent<Camera>();
        world.CreateGameObject("Sun")->AddComponent<Light>();

        std::vector<std::shared_ptr<Material>> palette;
        for (unsigned hex : {0xe84a4au, 0x3d7be8u, 0x3fbf5au, 0xf2c830u, 0x9b59d0u, 0xf08a24u, 0xf06fb0u, 0x2ec4d6u})
            palette.push_back(std::make_shared<Material>(Color::Hex(hex)));
        app::RegisterAllTypes();
        auto controller = world.AddSystem<AssetRegistry>().Load<AnimatorController>("animators/runner.json");
        for (int i = 0; i < 30; ++i) {
            GameObject* go = world.CreateGameObject("Runner");
            // Six abreast from x = -3 to 2, in five rows from z = 2 to 14, ahead of the camera at
            // z = -7.
            go->transform().SetPosition({static_cast<float>(i % 6) - 3.0f, 0, 2.0f + static_cast<float>(i / 6) * 3.0f});
            auto* animator = go->AddComponent<Animator>();
            animator->SetController(controller);
            animator->SetFloat("Speed", 6.0f + static_cast<float>(i % 7));
            // Figures and props draw on the same eight material objects. With 30 figures, the
            // first six colours are used four times and the last two three times.
            go->AddComponent<SkinnedMeshRenderer>()->SetSharedMaterial(
                palette[static_cast<size_t>(i) % palette.size()]);
        }
        auto box = ProceduralMeshes::Box({1, 1, 1}), barrel = ProceduralMeshes::Cylinder(0.4f, 1.0f);
        for (int i = 0; i < 200; ++i) {
            GameObject* go = world.CreateGameObject("Prop");
            go->transform().SetPosition({static_cast<float>(i % 10) - 5.0f, 0.5f, static_cast<float>(i) * 0.6f});
            // Every third prop, starting with the first, is a barrel: 67 barrels and 133 boxes,
            // all sharing just two meshes.
            go->AddComponent<MeshFilter>()->SetMesh(i % 3 ? box : barrel);
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(palette[static_cast<size_t>(i) % palette.size()]);
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* go = world.CreateGameObject("Effect");
            go->transform().SetPosition({static_cast<float>(i) - 2.0f, 1, 5});
            auto* ps = go->AddComponent<ParticleSystem>();
            ps->simulationSpace = ParticleSimulationSpace::World;
            // Each effect emits 100 particles a second that live exactly one second, so it settles
            // at 100 and the five together at 500.
            ps->startLifetime = {1.0f, 1.0f};
            ps->rateOverTime = 100.0f;
        }
        // Ninety frames are 1.5 seconds, longer than the one-second lifetime, so by the end old
        // particles expire as fast as new ones appear.
        for (int i = 0; i < 90; ++i)
            world.RunFrame(k_Dt); // particle counts reach their steady 500
    }
};

/// The renderer's CPU work per frame: cull every renderer against the camera, collect the draw items,
/// and group them into instanced draws.
void BM_SubmitRaceFrame(benchmark::State& state) {
    Race race;
    for (auto _ : state) {
        // The aspect is width over height, 0.5625, the same as the off-screen frame of the other
        // benchmark. The queue has to be filled first, as the batcher reads it on the next line.
        RenderSystem::BuildQueue(race.world, *race.camera, 540.0f / 960.0f, race.queue);
        race.batcher.Build(race.queue, race.camera->transform().position());
        benchmark::DoNotOptimize(race.batcher.instances().data());
    }
    // Counts from the last iteration. Fewer batches than items means that several meshes went into
    // one instanced draw.
    state.counters["items"] = static_cast<double>(race.queue.meshes().size());
    state.counters["batches"] = static_cast<double>(race.batcher.opaque().size() + race.batcher.transparent().size());
    state.counters["particles"] = static_cast<double>(race.queue.particles().size());
    state.SetLabel("30 figures, 200 props, 500 particles");
}
BENCHMARK(BM_SubmitRaceFrame)->Unit(benchmark::kMicrosecond);

/// A whole drawn frame off-screen at 540 x 960 on the software rasteriser (Mesa llvmpipe), per quality
/// level: the GPU is emulated on the CPU here, so this measures the machine's rasteriser far more than
/// the renderer; the draw-call count is the number to watch.
void BM_HeadlessRaceFrame(benchmark::State& state) {
    Race race;
    std::string error;
    auto out = HeadlessGraphics::Create(540, 960, error);
    if (!out) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& system = race.world.AddSystem<RenderSystem>();
    // The output is moved into the renderer, so the local pointer must not be used after this,
    // whether or not the call succeeds.
    if (!system.AttachOutput(std::move(out))) {
        state.SkipWithError("renderer did not start");
        return;
    }
    // Set only after both early returns, so a skipped run leaves the level untouched.
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        race.world.RunFrame(k_Dt);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        system.ReadPixels(px, w, h); // waits for the frame to finish
    }
    // Statistics of the last frame drawn, not a sum over the iterations.
    state.counters["drawCalls"] = system.stats().drawCalls;
    state.counters["shadowDrawCalls"] = system.stats().shadowDrawCalls;
    // Without this, whatever runs next in the same process would inherit the level of this run.
    QualitySettings::SetQualityLevel(QualitySettings::k_DefaultLevel);
}
BENCHMARK(BM_HeadlessRaceFrame)->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
