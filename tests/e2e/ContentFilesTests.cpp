/*
 * Walks the content folder and loads its JSON files one at a time, scenes through the scene
 * manager and the rest through the asset registry. Each file gets its own world and a cleared log,
 * so a load error is charged to the file that raised it.
 */
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Every data file the game ships must load without a single error line.
TEST(ContentFiles, EveryJsonFileUnderContentLoads) {
    app::RegisterAllTypes();
    engine::Log::SetEcho(false);
    int files = 0;
    const fs::path root = BOOMRUSH_CONTENT_DIR;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::string rel = fs::relative(e.path(), root).generic_string();
        engine::World world;
        engine::Log::Clear();
        bool ok;
        if (rel.rfind("scenes/", 0) == 0)
            ok = engine::SceneManager::LoadSceneNow(rel).IsValid();
        else
            ok = engine::AssetRegistry::Current()->Load(rel) != nullptr;
        std::string errors;
        for (auto& line : engine::Log::Errors())
            errors += line + "\n";
        EXPECT_TRUE(ok) << rel << "\n" << errors;
        EXPECT_TRUE(engine::Log::Errors().empty()) << rel << "\n" << errors;
        world.RunFrame(1.0f / 60.0f);
        ++files;
    }
    engine::Log::SetEcho(true);
    // Without this a root holding no JSON files would pass, as the loop would check nothing.
    EXPECT_GT(files, 0);
}

} // namespace
