// libFuzzer target: arbitrary bytes as a scene file. Build and run with fuzz/run.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataModule.h"
#include "engine/data/DataReport.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/TypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
// FuzzProbe holds this record both on its own (main) and as list elements (parts), so one type
// takes the reader through both nestings.
struct Part {
    int count = 0;
    engine::Vector3 at;
    void Fields(engine::FieldVisitor& v) {
        BR_FIELD(v, count);
        BR_FIELD(v, at);
    }
};

/// One field of each kind, so that mutations reach every reader path.
class FuzzProbe : public engine::Component {
  public:
    bool flag = false;
    float speed = 1;
    std::string label;
    engine::Quaternion turn;
    engine::Color tint;
    engine::Ref<engine::GameObject> target;
    engine::Ref<FuzzProbe> other;
    std::vector<engine::Ref<engine::Transform>> points;
    std::vector<Part> parts;
    Part main;
    engine::PersistentEvent onClick;
    void Fields(engine::FieldVisitor& v) override {
        BR_FIELD(v, flag);
        BR_FIELD(v, speed);
        BR_FIELD(v, label);
        BR_FIELD(v, turn);
        BR_FIELD(v, tint);
        BR_FIELD(v, target);
        BR_FIELD(v, other);
        BR_FIELD(v, points);
        BR_FIELD(v, parts);
        BR_FIELD(v, main);
        BR_FIELD(v, onClick);
    }
    // Registered by name below, so an event read from the input has a real method to name.
    void Poke() { flag = !flag; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A local static runs its initialiser once, on the first input. libFuzzer calls this function
    // many times in one process, and the names need registering only once.
    static bool s_Ready = [] {
        engine::RegisterDataTypes();
        engine::TypeRegistry::Instance().RegisterComponent<FuzzProbe>("FuzzProbe");
        engine::TypeRegistry::Instance().RegisterMethod<FuzzProbe>("Poke", &FuzzProbe::Poke);
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)s_Ready;
    engine::Log::Clear();
    engine::World world;
    engine::Scene& scene = world.CreateScene("Fuzz", "scenes/Fuzz.json");
    engine::DataReport report("scenes/Fuzz.json");
    auto json = engine::JsonFile::Parse(std::string(reinterpret_cast<const char*>(data), size), report);
    if (!json) return 0;
    {
        // The inner block closes before the frame runs: the builder is destroyed first, then the
        // batch. A failed build is rolled back while the batch is still open.
        engine::World::AwakeBatch batch(world);
        engine::SceneBuilder builder(world, scene);
        if (!builder.BuildScene(*json, report)) builder.Rollback();
    }
    // This also runs after a rollback, so the frame steps over what a refused scene leaves behind
    // as well as over a built one.
    world.RunFrame(0.02f);
    return 0;
}
