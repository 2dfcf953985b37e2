#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Core/Singleton/AbstractSingleton.h"
#include "game/Core/UI/View.h"

#include <vector>

namespace RizevOderer::Core {

/// Shows one view at a time. At start it finds every view below m_Root (inactive ones too, in hierarchy
/// order), hides them all and fits m_ViewLayer into the safe area; a history stack lets a screen opened
/// on top of another go back to it.
class UIManager : public AbstractSingleton<UIManager> {
  public:
    BR_COMPONENT(UIManager)
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    /// Hides the current view (pushing it onto the history when asked) and shows `view`.
    void Show(View* view, bool keepInHistory);
    /// The first view of type T; nothing happens without one.
    template <class T> void Show(bool keepInHistory) {
        if (T* view = GetView<T>()) Show(view, keepInHistory);
    }
    /// The first view of type T in hierarchy order, or null.
    template <class T> T* GetView() const {
        for (const auto& v : m_Views)
            if (auto* t = dynamic_cast<T*>(v.Get())) return t;
        return nullptr;
    }
    /// Shows the view on top of the history without keeping the current one; nothing when it is empty.
    void GoBack();

    View* CurrentView() const { return m_CurrentView.Get(); }
    const std::vector<engine::Ref<View>>& History() const { return m_History; }
    const std::vector<engine::Ref<View>>& Views() const { return m_Views; }

    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::RectTransform> m_Root;
    /// Backgrounds; not used by the code.
    engine::Ref<engine::RectTransform> m_BackgroundLayer;
    engine::Ref<engine::RectTransform> m_ViewLayer;

  private:
    void Init();

    std::vector<engine::Ref<View>> m_Views;
    engine::Ref<View> m_CurrentView;
    std::vector<engine::Ref<View>> m_History;
};

} // namespace RizevOderer::Core
