#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

// The files name each type once; a name shared by two types, or a type under two names, would make what a scene or
// a save reads depend on which folder registers first.
TEST(Registration, EveryTypeHasOneNameAndEveryNameOneType) {
    engine::World world;
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    app::RegisterAllTypes();
    EXPECT_EQ(engine::Log::Errors(), std::vector<std::string>{});
    engine::Log::SetEcho(true);
    const auto& registry = engine::TypeRegistry::Instance();
    const auto names = registry.Names();
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        auto c = registry.Create(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(registry.NameOf(*c), name);
    }
}

} // namespace
