// Building a level from its definition: 200 placed objects, and rebuilding it again and again.
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Template.h"
#include "game/Runner/GameManager.h"
#include "game/Runner/LevelDefinition.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using RizevOderer::Runner::GameManager;
using RizevOderer::Runner::LevelDefinition;

namespace {

constexpr int k_Spawnables = 200;

/// A 500-unit level of the shipped gate, obstacle and pick-up templates, 200 entries in turn.
std::shared_ptr<LevelDefinition> MakeLevel(engine::AssetRegistry& assets) {
    auto def = std::make_shared<LevelDefinition>();
    def->LevelLength = 500;
    def->LevelWidth = 8;
    def->Spawnables = std::make_shared<std::vector<LevelDefinition::SpawnableObject>>();
    std::vector<std::shared_ptr<engine::Template>> kinds;
    for (const char* path :
         {"templates/levels/SpeedGate.json", "templates/levels/SizeGate.json", "templates/levels/Obstacle.json",
          "templates/levels/Coin.json", "templates/levels/Key.json", "templates/levels/Gem.json"})
        if (auto t = assets.LoadTemplate(path)) kinds.push_back(t);
    // A template that fails to load is left out and the rest share the 200 entries between them.
    // Only when none loads is the result null, which also keeps the modulo below from dividing by
    // zero. Both benchmarks test for that null and skip.
    if (kinds.empty()) return nullptr;
    for (int i = 0; i < k_Spawnables; ++i) {
        LevelDefinition::SpawnableObject e;
        e.SpawnablePrefab = kinds[static_cast<size_t>(i) % kinds.size()];
        // Places cycle through x = -1, 0, 1 while z grows by 2.4 an entry: entry 0 is at (-1, 0,
        // 10) and entry 199 at (0, 0, 487.6), still inside the 500-unit length. Raising the count
        // or the spacing needs a longer level.
        e.Position = engine::Vector3(static_cast<float>(i % 3) - 1.0f, 0.0f, 10.0f + 2.4f * static_cast<float>(i));
        e.BaseColor = engine::Color(0.2f, 0.6f, 1.0f, 1.0f);
        def->Spawnables->push_back(e);
    }
    return def;
}

// Fixture for both benchmarks. The assets pointer refers to the registry added to world, so it
// must not be used after the fixture is gone. Log echo is off for the fixture's lifetime; the
// destructor body turns it back on before the members, world included, are torn down.
struct LevelWorld {
    engine::World world;
    engine::AssetRegistry* assets = nullptr;
    std::shared_ptr<LevelDefinition> def;
    LevelWorld() {
        engine::Log::SetEcho(false);
        app::RegisterAllTypes();
        assets = &world.AddSystem<engine::AssetRegistry>();
        def = MakeLevel(*assets);
    }
    ~LevelWorld() { engine::Log::SetEcho(true); }
};

void BM_BuildLevel200(benchmark::State& state) {
    LevelWorld w;
    if (!w.def) {
        state.SkipWithError("the level templates could not be loaded");
        return;
    }
    // Declared outside the loop, so each LoadLevel call after the first finds the previous level
    // here and replaces it. The first call starts from an empty slot.
    engine::Ref<engine::GameObject> slot;
    for (auto _ : state) {
        GameManager::LoadLevel(w.def, slot);
        state.PauseTiming();
        // The replaced level goes at the end of the frame, as in the game.
        w.world.RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["spawnables"] = k_Spawnables;
    state.counters["objects"] = static_cast<double>(w.world.objectCount());
}
BENCHMARK(BM_BuildLevel200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HundredRebuildsLeaveNothingBehind(benchmark::State& state) {
    LevelWorld w;
    if (!w.def) {
        state.SkipWithError("the level templates could not be loaded");
        return;
    }
    // Taken once the templates are loaded but before a level is built, so whatever objects the
    // set-up made count on both sides of the comparison.
    size_t before = w.world.objectCount();
    long long leftover = 0;
    for (auto _ : state) {
        engine::Ref<engine::GameObject> slot;
        for (int k = 0; k < 100; ++k) {
            GameManager::LoadLevel(w.def, slot);
            w.world.RunFrame(1.0f / 60.0f);
        }
        // The last of the 100 levels has no successor to replace it, so it is destroyed by hand,
        // and one more frame lets that removal finish before the objects are counted.
        engine::Object::Destroy(slot.Get());
        w.world.RunFrame(1.0f / 60.0f);
        // Both counts are made signed before subtracting: 3 objects against 5 before gives -2,
        // where unsigned arithmetic would wrap to a huge number.
        leftover = static_cast<long long>(w.world.objectCount()) - static_cast<long long>(before);
        if (leftover != 0) {
            state.SkipWithError(("objects left after 100 rebuilds: " + std::to_string(leftover)).c_str());
            return;
        }
    }
    state.counters["leftover"] = static_cast<double>(leftover);
}
BENCHMARK(BM_HundredRebuildsLeaveNothingBehind)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
