#pragma once
#include "game/Core/Utils/Coroutines.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace flow_tests {

/// Writes "awake NAME" and "destroy NAME" (its object's name) into a log shared by a test.
class LifeProbe : public engine::Component {
  public:
    BR_COMPONENT(LifeProbe)
    static inline std::vector<std::string>* s_Log = nullptr;
    void Awake() override {
        if (s_Log) s_Log->push_back("awake " + gameObject().name());
    }
    void OnDestroy() override {
        if (s_Log) s_Log->push_back("destroy " + gameObject().name());
    }
};

/// A world with its own content folder in a temporary directory, and a persistent scene to start from.
struct FlowWorld : testing_support::TestWorld {
    std::filesystem::path root;
    std::vector<std::string> log;

    FlowWorld() {
        engine::TypeRegistry::Instance().RegisterComponent<LifeProbe>();
        LifeProbe::s_Log = &log;
        std::string tmpl = (std::filesystem::temp_directory_path() / "boomrush-flow-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "no temporary folder";
        root = tmpl;
        std::filesystem::create_directories(root / "scenes");
        engine::AssetRegistry::Current()->SetContentRoot(root.string());
        engine::SceneManager::Current();
    }
    ~FlowWorld() {
        LifeProbe::s_Log = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& relPath, const std::string& text) {
        std::filesystem::create_directories((root / relPath).parent_path());
        std::ofstream(root / relPath, std::ios::binary) << text;
    }
    /// A scene with one object of the scene's own name that logs its life.
    void WriteScene(const std::string& name) {
        Write("scenes/" + name + ".json",
              R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "LifeProbe"}]}]})");
    }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> out;
        for (auto& s : world.scenes())
            out.push_back(s->name());
        return out;
    }
    /// Runs a routine on the flow's host and steps frames until it ends (at most `maxFrames`).
    bool RunToEnd(engine::Routine routine, int maxFrames = 30) {
        engine::RoutineHandle h = RizevOderer::Core::Coroutines::StartCoroutine(std::move(routine));
        for (int i = 0; i < maxFrames && h.IsRunning(); ++i)
            RunFrames(1);
        return !h.IsRunning();
    }
};

} // namespace flow_tests
