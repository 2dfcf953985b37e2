// The UI keeps which canvases are roots and their drawing order between frames: these are the
// hierarchy and field changes that must still reach it.
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using ui_test::UiWorld;

namespace {

/// Two screen canvases, each with a box over the same pixels: the later one is on top.
struct TwoCanvases : UiWorld {
    Canvas* second = nullptr;
    Image* a = nullptr;
    Image* b = nullptr;
    TwoCanvases() {
        second = Make("Second")->AddComponent<Canvas>();
        a = Box("a", 0, 0, 100, 100);
        b = Box("b", 0, 0, 100, 100, &second->transform());
        RunFrames(1);
    }
    /// What a press at the boxes hits, top first.
    std::vector<Graphic*> Hits() { return ui.RaycastAll({50, 50}); }
};

using Hits = std::vector<Graphic*>;

TEST(CanvasRoots, ACanvasMovedUnderAnotherStopsBeingARootAndIsOneAgainWhenMovedOut) {
    TwoCanvases w;
    EXPECT_EQ(w.Hits(), (Hits{w.b, w.a}));
    EXPECT_TRUE(w.second->isRootCanvas());
    // Under the first canvas it is part of that one's tree (drawn and hit once, as its last child).
    w.second->transform().SetParent(&w.canvas->transform(), false);
    EXPECT_FALSE(w.second->isRootCanvas());
    EXPECT_EQ(w.Hits(), (Hits{w.b, w.a}));
    w.RunFrames(1);
    EXPECT_EQ(w.Hits(), (Hits{w.b, w.a}));
    // Its parent's parent counts too: one more level between them changes nothing.
    GameObject* middle = w.Make("Middle");
    middle->UseTransform<RectTransform>().SetParent(&w.canvas->transform(), false);
    w.second->transform().SetParent(&middle->transform(), false);
    EXPECT_FALSE(w.second->isRootCanvas());
    // Out again: a root of its own, on top as the later canvas.
    w.second->transform().SetParent(nullptr, false);
    EXPECT_TRUE(w.second->isRootCanvas());
    w.RunFrames(1);
    EXPECT_EQ(w.Hits(), (Hits{w.b, w.a}));
    // The first canvas's subtree moved under the second: now the second is the root and a is on top.
    w.canvas->transform().SetParent(&w.second->transform(), false);
    EXPECT_TRUE(w.second->isRootCanvas());
    EXPECT_FALSE(w.canvas->isRootCanvas());
    w.RunFrames(1);
    EXPECT_EQ(w.Hits(), (Hits{w.a, w.b}));
}

TEST(CanvasRoots, ACanvasMadeOrDestroyedAboveARootChangesIt) {
    UiWorld w;
    GameObject* holder = w.Make("Holder");
    holder->UseTransform<RectTransform>();
    GameObject* inner = w.Make("Inner");
    inner->UseTransform<RectTransform>().SetParent(&holder->transform(), false);
    auto* canvas = inner->AddComponent<Canvas>();
    w.RunFrames(1);
    EXPECT_TRUE(canvas->isRootCanvas());
    auto* above = holder->AddComponent<Canvas>();
    EXPECT_FALSE(canvas->isRootCanvas());
    w.RunFrames(1);
    // Destroyed at the end of the frame: a root again from the next one.
    Object::Destroy(above);
    w.RunFrames(1);
    EXPECT_TRUE(canvas->isRootCanvas());
    // A disabled canvas above still counts, as before.
    above = holder->AddComponent<Canvas>();
    above->SetEnabled(false);
    w.RunFrames(1);
    EXPECT_FALSE(canvas->isRootCanvas());
    Object::DestroyImmediate(above);
    EXPECT_TRUE(canvas->isRootCanvas());
}

TEST(CanvasOrdering, OrderModeAndEnabledChangesAfterQuietFramesAreSeen) {
    TwoCanvases w;
    w.RunFrames(3);
    struct Step {
        const char* what;
        void (*change)(TwoCanvases&);
        const char* hits; // top first: 'a' the first canvas's box, 'b' the second's
        // A canvas back from world space is fitted to the screen again by the next layout.
        bool atOnce = true;
    };
    const Step steps[] = {
        {"first canvas sorted above", [](TwoCanvases& t) { t.canvas->sortingOrder = 1; }, "ab"},
        {"second disabled", [](TwoCanvases& t) { t.second->SetEnabled(false); }, "a"},
        {"second enabled again", [](TwoCanvases& t) { t.second->SetEnabled(true); }, "ab"},
        {"orders equal again", [](TwoCanvases& t) { t.canvas->sortingOrder = 0; }, "ba"},
        {"second object hidden", [](TwoCanvases& t) { t.second->gameObject().SetActive(false); }, "a"},
        {"second object shown", [](TwoCanvases& t) { t.second->gameObject().SetActive(true); }, "ba"},
        {"second made a world canvas", [](TwoCanvases& t) { t.second->renderMode = RenderMode::WorldSpace; }, "a"},
        {"second back on the screen, below",
         [](TwoCanvases& t) {
             t.second->renderMode = RenderMode::ScreenSpaceOverlay;
             t.second->sortingOrder = -1;
         },
         "ab", false},
    };
    for (const Step& s : steps) {
        s.change(w);
        Hits expected;
        for (const char* h = s.hits; *h; ++h)
            expected.push_back(*h == 'a' ? w.a : w.b);
        // At once (a look-up within the frame) and after a frame.
        if (s.atOnce) {
            EXPECT_EQ(w.Hits(), expected) << s.what;
        }
        w.RunFrames(1);
        EXPECT_EQ(w.Hits(), expected) << s.what << ", a frame later";
    }
}

TEST(CanvasOrdering, SortsOnlyWhatChangedAndKeepsCreationOrderAmongEquals) {
    UiWorld w;
    Canvas* c[4];
    for (Canvas*& x : c)
        x = w.Make("C")->AddComponent<Canvas>();
    c[1]->renderMode = RenderMode::WorldSpace;
    c[2]->sortingOrder = -1;
    CanvasOrder order;
    auto feed = [&] {
        order.Begin();
        for (Canvas* x : c)
            order.Add(*x);
        return order.Finish();
    };
    EXPECT_EQ(feed(), (std::vector<Canvas*>{c[1], c[2], c[0], c[3]}));
    EXPECT_EQ(order.firstScreen(), 1u);
    // The same canvases again: the same list.
    EXPECT_EQ(feed(), (std::vector<Canvas*>{c[1], c[2], c[0], c[3]}));
    // One leaves (fed without it), one changes its order.
    c[3]->sortingOrder = -2;
    order.Begin();
    order.Add(*c[1]);
    order.Add(*c[2]);
    order.Add(*c[3]);
    EXPECT_EQ(order.Finish(), (std::vector<Canvas*>{c[1], c[3], c[2]}));
    EXPECT_EQ(order.firstScreen(), 1u);
}

} // namespace
