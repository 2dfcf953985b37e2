/*
 * Checks that CastCache gives the same pointer as dynamic_cast for several component types, both
 * when a type is first seen and when it comes up again.
 */
#include "engine/ui/CastCache.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A graphic the toolkit does not know, with a second base in front of the component.
struct Marker {
    // With this base in front, the Graphic part of Custom does not start at the object's own
    // address, so a cast that ignored the offset would return a wrong pointer.
    virtual ~Marker() = default;
    int mark = 7;
};
struct Custom : Marker, Graphic {
    void Populate(UiBatcher&, float) override {}
};

TEST(CastCache, AnswersAsADynamicCastWouldTheFirstTimeAndEveryTimeAfter) {
    testing_support::TestWorld t;
    GameObject* go = t.Make("Label");
    Component* components[] = {&go->UseTransform<RectTransform>(), go->AddComponent<Image>(), go->AddComponent<Text>(),
                               go->AddComponent<Custom>()};
    CastCache<Graphic> cache;
    // The second round asks about types the cache has already met.
    for (int round = 0; round < 2; ++round)
        for (Component* c : components)
            EXPECT_EQ(cache.Cast(c), dynamic_cast<Graphic*>(c)) << c->TypeName() << ", round " << round;
    EXPECT_EQ(cache.Cast(nullptr), nullptr);
}

} // namespace
