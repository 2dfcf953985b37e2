/*
 * Checks how the manager collects the views below its root and switches between them. In the first
 * frame it gathers them in hierarchy order, hides them and leaves none current. From then on,
 * showing a view hides the current one and, if asked, pushes it onto a history that going back
 * pops. The tests add their views first, run one frame to start the manager, and then compare the
 * current view, the history and the active flags.
 */
#include "game/Core/UI/UIManager.h"
#include "game/Core/UI/View.h"
#include "tests/support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RizevOderer::Core::UIManager;
using RizevOderer::Core::View;

namespace {

// Two types that add nothing to their base, so that a lookup by type has something to tell apart.
class ViewA : public View {
  public:
    BR_COMPONENT(ViewA)
};
class ViewB : public View {
  public:
    BR_COMPONENT(ViewB)
};

/// A canvas with a view layer and views below it; the manager starts in the first frame.
struct UiWorld : testing_support::TestWorld {
    UIManager* ui = nullptr;
    engine::GameObject* layer = nullptr;
    engine::GameObject* canvas = nullptr;
    UiWorld() {
        canvas = Make("Canvas");
        canvas->UseTransform<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        layer = Child("ViewLayer", canvas);
        ui = Make("UIManager")->AddComponent<UIManager>();
        // The references are filled in after the component was added. That is early enough because
        // the manager looks for its views in the first frame, not on creation.
        ui->m_Canvas = canvas->GetComponent<engine::Canvas>();
        ui->m_Root = canvas->GetComponent<engine::RectTransform>();
        ui->m_ViewLayer = layer->GetComponent<engine::RectTransform>();
    }
    engine::GameObject* Child(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = Make(name);
        go->UseTransform<engine::RectTransform>();
        go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    template <class T> T* AddView(const std::string& name, engine::GameObject* parent = nullptr) {
        return Child(name, parent ? parent : layer)->AddComponent<T>();
    }
    std::vector<View*> History() const {
        std::vector<View*> out;
        for (auto& v : ui->History())
            out.push_back(v.Get());
        return out;
    }
};

TEST(UIManagerViews, StartFindsEveryViewInHierarchyOrderHidesThemAndShowsNone) {
    UiWorld w;
    auto* a = w.AddView<ViewA>("A");
    // Nested is a child of A, so a walk down the hierarchy meets it before B, which has the same
    // type. That is why the lookup by type at the end returns this one.
    auto* nested = w.AddView<ViewB>("Nested", &a->gameObject());
    auto* b = w.AddView<ViewB>("B");
    b->gameObject().SetActive(false);
    auto* outside = w.Make("Elsewhere")->AddComponent<ViewA>();
    w.RunFrames(1);
    ASSERT_EQ(w.ui->Views().size(), 3u);
    EXPECT_EQ(w.ui->Views()[0].Get(), a);
    EXPECT_EQ(w.ui->Views()[1].Get(), nested);
    EXPECT_EQ(w.ui->Views()[2].Get(), b) << "inactive views too";
    for (View* v : std::vector<View*>{a, nested, b})
        EXPECT_FALSE(v->gameObject().activeSelf());
    EXPECT_TRUE(outside->gameObject().activeSelf()) << "only views below the root";
    EXPECT_EQ(w.ui->CurrentView(), nullptr);
    EXPECT_EQ(w.ui->GetView<ViewB>(), nested) << "the first of its type in hierarchy order";
}

TEST(UIManagerViews, ShowHidesTheCurrentOneAndGoBackReturnsThroughTheHistory) {
    UiWorld w;
    auto* a = w.AddView<ViewA>("A");
    auto* b = w.AddView<ViewB>("B");
    w.RunFrames(1);
    w.ui->GoBack();
    EXPECT_EQ(w.ui->CurrentView(), nullptr) << "an empty history changes nothing";
    w.ui->Show(a, true);
    EXPECT_TRUE(w.History().empty()) << "nothing was current before A";
    w.ui->Show(b, true);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(w.History(), std::vector<View*>{a});
    w.ui->GoBack();
    EXPECT_EQ(w.ui->CurrentView(), a);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_TRUE(w.History().empty());
    // Showing the current view again re-shows it and, kept in history, pushes it.
    w.ui->Show(a, true);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(w.History(), std::vector<View*>{a});
    // With false the view being left is not pushed: A was current, yet the history still holds
    // just the one A from the step before.
    w.ui->Show<ViewB>(false);
    EXPECT_EQ(w.ui->CurrentView(), b);
    EXPECT_EQ(w.History(), std::vector<View*>{a});
}

TEST(UIManagerViews, ShowOfAMissingTypeDoesNothingAndADestroyedViewInTheHistoryIsPassedOver) {
    UiWorld w;
    auto* a = w.AddView<ViewA>("A");
    auto* a2 = w.AddView<ViewA>("A2");
    w.RunFrames(1);
    w.ui->Show<ViewB>(true);
    EXPECT_EQ(w.ui->CurrentView(), nullptr);
    EXPECT_EQ(w.ui->GetView<ViewB>(), nullptr);
    // After these three calls A is current and the history holds A with A2 on top. Once A2 is
    // destroyed, GoBack drops its entry and goes on to the A below it, which leaves the history
    // empty.
    w.ui->Show(a, true);
    w.ui->Show(a2, true);
    w.ui->Show(a, true);
    engine::Object::DestroyImmediate(&a2->gameObject());
    w.ui->GoBack();
    EXPECT_EQ(w.ui->CurrentView(), a);
    EXPECT_TRUE(w.History().empty());
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(UIManagerViews, WithoutItsRootOneErrorLineAndNoViews) {
    testing_support::TestWorld w;
    auto* ui = w.Make("UIManager")->AddComponent<UIManager>();
    w.RunFrames(1);
    EXPECT_TRUE(ui->Views().empty());
    auto errors = engine::Log::Errors();
    // Two lines are expected, in this order: the manager names its object and the field that is
    // not set, then comes the one about the null 'rectTransform' argument.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "UIManager on 'UIManager': m_Root is not set; there are no views");
    EXPECT_EQ(errors[1], "Value cannot be null. (Parameter 'rectTransform')");
}

} // namespace
