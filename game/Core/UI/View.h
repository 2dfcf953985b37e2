#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace RizevOderer::Core {

/// One screen of the interface, on its own object under the UI manager's root. A view is visible
/// exactly when its object is active; it reacts to being shown and hidden in OnEnable / OnDisable.
class View : public engine::Component {
  public:
    /// Does nothing by default; nothing calls it.
    virtual void Initialize() {}
    virtual void Show() { gameObject().SetActive(true); }
    virtual void Hide() { gameObject().SetActive(false); }

  protected:
    View() = default;
};

} // namespace RizevOderer::Core
