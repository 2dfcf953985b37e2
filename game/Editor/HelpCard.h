#pragma once
#include "engine/core/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace RizevOderer::Editor {

/// The card F1 (or the panel's Help) shows over the editor: every shortcut, a line each. F1, Escape
/// or its Close button hides it.
class HelpCard {
  public:
    /// What each shortcut does, as the card lists it.
    static const std::vector<std::pair<std::string, std::string>>& Shortcuts();
    /// Makes the card (a canvas of its own over the panel), hidden.
    void Build();
    void Show(bool shown);
    bool shown() const;
    engine::GameObject* root() const { return m_Root.Get(); }

  private:
    engine::Ref<engine::GameObject> m_Root;
};

} // namespace RizevOderer::Editor
