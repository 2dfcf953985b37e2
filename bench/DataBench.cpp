// Scene and template building, JSON records and the preference store.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One field of each common kind: number, integer, vector, object reference and list. The template
// JSON in MakeContent names this type and its members, so a rename here has to be made there and
// in Setup too.
class BenchBody : public Component {
  public:
    float m_Speed = 1;
    int m_Life = 3;
    Vector3 m_Offset;
    Ref<GameObject> m_Part;
    std::vector<float> m_Steps;
    void Fields(FieldVisitor& v) override {
        BR_FIELD(v, m_Speed);
        BR_FIELD(v, m_Life);
        BR_FIELD(v, m_Offset);
        BR_FIELD(v, m_Part);
        BR_FIELD(v, m_Steps);
    }
};

// A plain struct, not a component: having a Fields method is what lets JsonRecord write and read
// it.
struct Settings {
    bool EnableMusic = true;
    bool EnableSfx = true;
    float MasterVolume = 0.25f;
    void Fields(FieldVisitor& v) {
        BR_FIELD(v, EnableMusic);
        BR_FIELD(v, EnableSfx);
        BR_FIELD(v, MasterVolume);
    }
};

/// A content folder with a runner-like template and a scene of `n` instances of it.
fs::path MakeContent(int n) {
    std::string dir = (fs::temp_directory_path() / "boomrush-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and `dir`
    // holds the real path afterwards. Each call makes a new folder, which the caller has to
    // remove.
    if (!mkdtemp(dir.data())) std::abort();
    fs::create_directories(fs::path(dir) / "templates");
    fs::create_directories(fs::path(dir) / "scenes");
    // Each instance is four objects: Runner, Body, Head and Gun. "m_Part" names the head by its
    // path from the root, so building an instance also has to resolve a reference. The stream is a
    // temporary, so the file is closed and complete at the end of the statement.
    std::ofstream(fs::path(dir) / "templates/Runner.json") << R"({"name": "Runner", "tag": "Enemy",
      "components": [{"type": "BenchBody", "m_Speed": 4.5, "m_Part": "Runner/Body/Head", "m_Steps": [1, 2, 3]}],
      "children": [{"name": "Body", "components": [{"type": "BenchBody"}],
                    "children": [{"name": "Head"}, {"name": "Gun", "transform": {"position": [0, 1, 0.5]}}]}]})";
    std::string objects;
    // Number 7 becomes an object named "R7" at [1, 0, 7]: six columns across, one unit further
    // along z each time. The comma goes before every entry but the first, which keeps the list
    // valid JSON, even when `n` is 0.
    for (int i = 0; i < n; ++i)
        objects += std::string(i ? "," : "") + R"({"template": "templates/Runner.json", "name": "R)" +
                   std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i % 6) + ", 0, " +
                   std::to_string(i) + "]}}";
    std::ofstream(fs::path(dir) / "scenes/Field.json") << "{\"objects\": [" << objects << "]}";
    return dir;
}

void Setup() {
    // The initialiser of a static local runs once per process. The benchmarks share this function
    // and the library may call each of them several times, but the type is registered just once.
    static bool s_Done = [] {
        TypeRegistry::Instance().RegisterComponent<BenchBody>("BenchBody");
        Log::SetEcho(false);
        return true;
    }();
    (void)s_Done;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    Setup();
    fs::path dir = MakeContent(1);
    World world;
    // Template and scene paths are relative to this root, so it has to be set before the first
    // load.
    AssetRegistry::Current()->SetContentRoot(dir.string());
    SceneManager::CreateScene("Bench");
    // Loaded once outside the loop, so the figure covers building objects from a template and not
    // reading the file.
    auto t = AssetRegistry::Current()->LoadTemplate("templates/Runner.json");
    for (auto _ : state) {
        GameObject* go = Instantiate(*t, {0, 0, 1}, Quaternion::Identity());
        benchmark::DoNotOptimize(go);
        // Keeps the world the same size for each iteration. The destruction is timed too, so the
        // figure is for one build and one teardown.
        world.DestroyImmediate(go);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_InstantiateTemplate);

void BM_CloneLiveObject(benchmark::State& state) {
    Setup();
    fs::path dir = MakeContent(1);
    World world;
    AssetRegistry::Current()->SetContentRoot(dir.string());
    SceneManager::CreateScene("Bench");
    // The source is a live object here, with the same content, placement and teardown as in
    // BM_InstantiateTemplate, so the two figures can be compared directly.
    GameObject* original = Instantiate(*AssetRegistry::Current()->LoadTemplate("templates/Runner.json"));
    for (auto _ : state) {
        GameObject* go = Instantiate(*original, {0, 0, 1}, Quaternion::Identity());
        benchmark::DoNotOptimize(go);
        world.DestroyImmediate(go);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_CloneLiveObject);

/// A race field's worth of template instances from one scene file.
void BM_LoadScene(benchmark::State& state) {
    Setup();
    fs::path dir = MakeContent(static_cast<int>(state.range(0)));
    World world;
    AssetRegistry::Current()->SetContentRoot(dir.string());
    for (auto _ : state) {
        // Returns a handle from the call itself, so the load falls in the timed part along with
        // the first frame after it.
        SceneHandle h = SceneManager::LoadSceneNow("Field");
        if (!h.IsValid()) state.SkipWithError("the scene did not load");
        world.RunFrame(0.02f);
    }
    // Counts template instances, so the runs with 30 and 300 can be compared as a rate per
    // instance.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadScene)->Arg(30)->Arg(300);

void BM_RecordWrite(benchmark::State& state) {
    Settings s;
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonRecord::Write(s));
}
BENCHMARK(BM_RecordWrite);

void BM_RecordRead(benchmark::State& state) {
    // The input comes from the writer, so the reader is timed on exactly the form that Write
    // produces.
    std::string text = JsonRecord::Write(Settings{});
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonRecord::Read<Settings>(text));
}
BENCHMARK(BM_RecordRead);

/// Each write is a durable transaction on disk, so this measures the file system's sync as well.
void BM_PrefsSetIntOnDisk(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "boomrush-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    {
        // The inner block destroys the store before its folder is removed.
        PreferenceStore store(dir);
        int i = 0;
        // The value changes with each call, so no write repeats what is already stored.
        for (auto _ : state)
            store.SetInt("Destroyed", ++i);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSetIntOnDisk)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "boomrush-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    {
        PreferenceStore store(dir);
        // Stored first, so that the timed reads look up a key that exists.
        store.SetInt("Level", 120);
        for (auto _ : state)
            benchmark::DoNotOptimize(store.GetInt("Level"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsGetInt);

} // namespace
