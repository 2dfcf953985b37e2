/*
 * Swaps screens by hiding the current view and showing another, with a stack of earlier views for
 * going back. Start collects the views below the root, and lookups by type search that list.
 */
#include "game/Core/UI/UIManager.h"

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/Core/Utils/UIUtils.h"

namespace RizevOderer::Core {

void UIManager::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Canvas);
    BR_FIELD(v, m_Root);
    BR_FIELD(v, m_BackgroundLayer);
    BR_FIELD(v, m_ViewLayer);
}

void UIManager::Start() {
    m_Views.clear();
    if (m_Root)
        for (View* view : m_Root->gameObject().GetComponentsInChildren<View>(true))
            m_Views.emplace_back(view);
    else
        engine::Log::Error("UIManager on '" + gameObject().name() + "': m_Root is not set; there are no views");
    Init();
    UIUtils::ResizeToSafeArea(m_ViewLayer.Get(), m_Canvas.Get());
}

void UIManager::Init() {
    for (auto& view : m_Views)
        if (view) view->Hide();
    m_History.clear();
}

void UIManager::Show(View* view, bool keepInHistory) {
    if (!view) {
        engine::Log::Error("UIManager.Show: there is no view to show");
        return;
    }
    if (View* current = m_CurrentView.Get()) {
        // Showing B from A with history on leaves A on the stack; GoBack then pops A, hides B and
        // shows A.
        if (keepInHistory) m_History.emplace_back(current);
        current->Hide();
    }
    view->Show();
    m_CurrentView = view;
}

void UIManager::GoBack() {
    // A view destroyed since it was pushed is passed over.
    while (!m_History.empty()) {
        engine::Ref<View> top = m_History.back();
        m_History.pop_back();
        if (top) {
            // Passing false keeps the view being left off the stack; otherwise repeated GoBack
            // calls would bounce between the same two screens.
            Show(top.Get(), false);
            return;
        }
    }
}

} // namespace RizevOderer::Core
