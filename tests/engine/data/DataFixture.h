/*
 * Supplies the types and the fixture that the data tests load files into. Probe and TestEvent
 * declare their loadable fields through Fields, Clicker offers methods for events to call, and
 * RegisterTestTypes makes them known by name to the type registry. DataFixture then gives each
 * test a World and a temporary content folder. A test writes JSON there, loads it, and inspects
 * the objects or the error log.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/DataModule.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/PersistentEvent.h"
#include "engine/data/SceneManager.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace datatest {

using namespace engine;

enum class Mode { Normal, Fast };

} // namespace datatest

// Stands outside datatest because a specialisation must be declared in a namespace that encloses
// the template's own. It has to come before Probe, whose Fields uses it, and the numbers must
// match the enumerators.
template <> struct engine::EnumNames<datatest::Mode> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Normal", 0}, {"Fast", 1}}; }
};

namespace datatest {

// A plain record, not a component: it is read as a nested object, so its errors carry a path such
// as m_Inner.c.
struct Inner {
    int a = 1;
    float b = 0.5f;
    void Fields(FieldVisitor& v) {
        BR_FIELD(v, a);
        BR_FIELD(v, b);
    }
};

/// An event-like data asset.
class TestEvent : public Object {
  public:
    // Starts at -1 so that a 0 read from a file can be told from no value at all.
    int Count = -1;
    std::string Label;
    std::shared_ptr<Template> Prefab;
    // Left out of Fields, so only OnLoaded can set it.
    bool loaded = false;
    void Fields(FieldVisitor& v) {
        BR_FIELD(v, Count);
        BR_FIELD(v, Label);
        BR_FIELD(v, Prefab);
    }
    void OnLoaded() { loaded = true; }
};

/// A component with one field of every kind the format knows.
class Probe : public Component {
  public:
    BR_COMPONENT(Probe)
    bool m_Flag = false;
    int m_Count = 0;
    int m_Slots = 1;
    float m_Speed = 1.0f;
    float m_Share = 0.5f;
    double m_Precise = 0.0;
    std::string m_Label;
    Vector2 m_Size;
    Vector3 m_Offset;
    Quaternion m_Turn;
    Color m_Tint = Color::White();
    Mode m_Mode = Mode::Normal;
    Ref<GameObject> m_Target;
    Ref<Transform> m_Point;
    Ref<Probe> m_Other;
    Ref<Object> m_Any;
    std::vector<int> m_List;
    std::vector<Ref<GameObject>> m_Targets;
    Inner m_Inner;
    std::vector<Inner> m_Inners;
    std::shared_ptr<Template> m_Prefab;
    std::shared_ptr<TestEvent> m_Event;
    PersistentEvent onClick;

    // Not scene data: what Awake saw.
    int awakeCount = 0;
    // Kept from the moment of Awake, because a look at m_Target afterwards could not tell whether
    // it was set in time.
    bool targetSetAtAwake = false;

    // The member names double as the JSON keys, so renaming a member changes the file format that
    // the tests write. A member not listed here is an unknown field to the loader.
    void Fields(FieldVisitor& v) override {
        BR_FIELD(v, m_Flag);
        BR_FIELD(v, m_Count);
        // The limits are checked on top of the int range: 65 is a fine int but is refused here.
        BR_FIELD_IN(v, m_Slots, 1, 64);
        BR_FIELD(v, m_Speed);
        BR_FIELD_IN(v, m_Share, 0.0f, 1.0f);
        BR_FIELD(v, m_Precise);
        BR_FIELD(v, m_Label);
        BR_FIELD(v, m_Size);
        BR_FIELD(v, m_Offset);
        BR_FIELD(v, m_Turn);
        BR_FIELD(v, m_Tint);
        BR_FIELD(v, m_Mode);
        BR_FIELD(v, m_Target);
        BR_FIELD(v, m_Point);
        BR_FIELD(v, m_Other);
        BR_FIELD(v, m_Any);
        BR_FIELD(v, m_List);
        BR_FIELD(v, m_Targets);
        BR_FIELD(v, m_Inner);
        BR_FIELD(v, m_Inners);
        BR_FIELD(v, m_Prefab);
        BR_FIELD(v, m_Event);
        BR_FIELD(v, onClick);
    }
    void Awake() override {
        // A counter and not a flag, so a second Awake would be noticed.
        ++awakeCount;
        targetSetAtAwake = static_cast<bool>(m_Target);
    }
};

/// Bindable methods for event calls.
class Clicker : public Component {
  public:
    BR_COMPONENT(Clicker)
    int clicks = 0;
    float total = 0.0f;
    void Click() { ++clicks; }
    // Takes an argument, so event calls can be tested with a value as well as without one.
    void Add(float v) { total += v; }
};

inline void RegisterTestTypes() {
    // The registry is shared by all tests in the process, while SetUp runs for each of them, so
    // registration happens on the first call only.
    static bool s_Done = false;
    if (s_Done) return;
    s_Done = true;
    RegisterDataTypes();
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<Probe>();
    r.RegisterComponent<Clicker>();
    // The string is the name scene files use to bind the method. Probe gets none, which is what
    // makes binding to it an error.
    r.RegisterMethod<Clicker>("Click", &Clicker::Click);
    r.RegisterMethod<Clicker, float>("Add", &Clicker::Add);
    r.RegisterAsset<TestEvent>("TestEvent");
}

/// A world with its own content folder in a temporary directory; files are written per test.
class DataFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestTypes();
        Log::Clear();
        Log::SetEcho(false);
        // mkdtemp replaces the six trailing X characters in place, so this must be a writable
        // string, and it holds the real folder name afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "boomrush-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_Root = tmpl;
        std::filesystem::create_directories(m_Root / "scenes");
        std::filesystem::create_directories(m_Root / "templates");
        AssetRegistry::Current()->SetContentRoot(m_Root.string());
    }
    void TearDown() override {
        Log::SetEcho(true);
        // The overload with an error code does not throw, so a failed clean-up cannot break the
        // test run.
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }

    void Write(const std::string& relPath, const std::string& text) {
        // Creates missing folders on the way, so tests can write to events/ although SetUp does
        // not make it.
        std::filesystem::create_directories((m_Root / relPath).parent_path());
        // Binary mode keeps the byte count equal to the text's length, which the file size test
        // depends on. The temporary stream closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(m_Root / relPath, std::ios::binary) << text;
    }
    /// Writes a scene file from the text of its "objects" list and loads it at once.
    SceneHandle LoadObjects(const std::string& name, const std::string& objects) {
        // The objects text must bring its own square brackets.
        Write("scenes/" + name + ".json", "{\"objects\": " + objects + "}");
        return SceneManager::LoadSceneNow(name);
    }
    GameObject* Find(const std::string& path) { return GameObject::Find(path); }
    // Matches part of a line, and looks at everything logged since the last Log::Clear.
    bool ErrorContains(const std::string& part) const {
        for (auto& e : Log::Errors())
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    std::string AllErrors() const {
        std::string s;
        for (auto& e : Log::Errors())
            s += e + "\n";
        return s;
    }

    // GoogleTest builds a new fixture for every test, so no objects carry over. The world exists
    // before SetUp runs and is still alive during TearDown.
    World world;
    std::filesystem::path m_Root;
};

} // namespace datatest
