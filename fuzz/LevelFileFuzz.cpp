// libFuzzer target: arbitrary bytes as a player's level file. A level that loads must pass its own
// check, go through the editor's writer, load again, and write the same bytes. Build and run with
// fuzz/run.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/DataModule.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "game/Editor/LevelStore.h"
#include "game/Runner/LevelDefinition.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using RizevOderer::Editor::LevelStore;
using RizevOderer::Runner::LevelDefinition;

/// A content folder of its own with the assets the seed levels name, so that their fields resolve.
std::string MakeContent() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("boomrush-levelfuzz-" + std::to_string(getpid()));
    for (const char* d : {"levels", "templates/levels", "materials/race"})
        fs::create_directories(root / d);
    for (const char* t : {"Coin", "Key", "Gem", "SpeedGate", "SizeGate", "StartLine", "FinishLine", "Obstacle"})
        std::ofstream(root / "templates/levels" / (std::string(t) + ".json")) << "{\"name\": \"" << t << "\"}";
    std::ofstream(root / "materials/race/Sand.json") << R"({"type": "Material", "color": [0.9, 0.8, 0.5, 1]})";
    return root.string();
}

/// Removes the content folder when the fuzzer ends.
struct ContentFolder {
    std::string root = MakeContent();
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool s_Ready = [] {
        engine::RegisterDataTypes();
        engine::TypeRegistry::Instance().RegisterAsset<engine::Material>("Material");
        engine::TypeRegistry::Instance().RegisterAsset<LevelDefinition>("LevelDefinition");
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)s_Ready;
    static const ContentFolder s_Content;
    const std::string& root = s_Content.root;
    engine::Log::Clear();
    engine::World world;
    auto& assets = world.AddSystem<engine::AssetRegistry>(root);
    const std::string first = root + "/levels/Fuzz.json", second = root + "/levels/Again.json";
    WriteFile(first, std::string(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<LevelDefinition> level = assets.LoadFromFile<LevelDefinition>(first);
    // Every line the loader wrote is one line of printable text.
    for (const auto& line : engine::Log::Lines())
        for (char c : line.text)
            if (c == '\n' || c == '\r' || c == '\x1b') __builtin_trap();
    if (!level) return 0;
    // What loaded is a level the editor may save.
    if (!LevelStore::Refusal(*level).empty()) __builtin_trap();
    std::string text = LevelStore::Format(*level);
    WriteFile(second, text);
    std::shared_ptr<LevelDefinition> again = assets.LoadFromFile<LevelDefinition>(second);
    if (!again) __builtin_trap();
    if (LevelStore::Format(*again) != text) __builtin_trap();
    return 0;
}
