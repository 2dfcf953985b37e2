/*
 * Checks how TypeRegistry binds names to methods and component types. Two small components serve
 * as subjects: Counter's methods are bound, found by name and called through the registry, and
 * their effect is read back from its fields. OtherCounter only provides a second type that can
 * claim a taken name. The second test compares the error log with the exact lines expected.
 */
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

using engine::Component;
using engine::Log;
using engine::TypeRegistry;

class Counter : public Component {
  public:
    BR_COMPONENT(Counter)
    int clicks = 0;
    float total = 0.0f;
    void Click() { ++clicks; }
    void Add(float v) { total += v; }
};

class OtherCounter : public Component {
  public:
    BR_COMPONENT(OtherCounter)
};

TEST(TypeRegistryNames, AMethodIsBoundUnderItsMembersName) {
    TypeRegistry registry;
    BR_METHOD(registry, Counter, Click);
    BR_METHOD(registry, Counter, Add);
    Counter c;
    const TypeRegistry::Method* click = registry.FindMethod(c, "Click");
    const TypeRegistry::Method* add = registry.FindMethod(c, "Add");
    // Stops the test here if a name was not found, since both pointers are dereferenced below.
    ASSERT_NE(click, nullptr);
    ASSERT_NE(add, nullptr);
    (*click)(c, {});
    (*add)(c, 2); // data writes 2 for 2.0
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(c.total, 2.0f);
    // Lookup is case-sensitive: "Click" is bound, "click" is not.
    EXPECT_EQ(registry.FindMethod(c, "click"), nullptr);
}

TEST(TypeRegistryNames, ANameOrATypeRegisteredTwiceIsAnErrorLine) {
    struct Case {
        const char* what;
        void (*second)(TypeRegistry&);
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"the same type under the same name", [](TypeRegistry& r) { r.RegisterComponent<Counter>(); }, {}},
        {"another type under a taken name",
         [](TypeRegistry& r) { r.RegisterComponent<OtherCounter>("Counter"); },
         {"type registry: component name 'Counter' is taken by another type; the later one wins"}},
        {"the same type under another name",
         [](TypeRegistry& r) { r.RegisterComponent<Counter>("Tally"); },
         {"type registry: component type 'Counter' is registered again as 'Tally'; files are written with the "
          "later name"}},
    };
    Log::SetEcho(false);
    for (const auto& c : cases) {
        TypeRegistry registry;
        registry.RegisterComponent<Counter>();
        // Drops whatever the first registration logged, so the comparison sees only lines from the
        // second one.
        Log::Clear();
        c.second(registry);
        EXPECT_EQ(Log::Errors(), c.errors) << c.what;
    }
    Log::SetEcho(true);
}

} // namespace
