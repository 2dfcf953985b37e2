#pragma once
#include <memory>

namespace RizevOderer::Core {

/// Something an event calls when it is raised. A listener tells events that it still exists through a
/// token only it owns, so that an event never calls a listener that was destroyed while registered.
class IGameEventListener {
  public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised() = 0;

    /// Expires when this listener is destroyed.
    std::weak_ptr<const void> AliveToken() const { return m_Alive; }

  protected:
    IGameEventListener() = default;
    // A copy is another listener: it has its own token and is registered nowhere.
    IGameEventListener(const IGameEventListener&) : m_Alive(std::make_shared<char>()) {}
    IGameEventListener& operator=(const IGameEventListener&) { return *this; }

  private:
    std::shared_ptr<const void> m_Alive = std::make_shared<char>();
};

} // namespace RizevOderer::Core
