#pragma once
#include "engine/core/Object.h"
#include "game/Core/EventSystem/IGameEventListener.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class FieldVisitor;
}

namespace RizevOderer::Core {

/// An event asset (content/events/*.json): whoever notices something raises it, whoever reacts listens.
/// The asset registry keeps one object per path for the whole run, so every scene shares its listeners.
/// The listener list is run-time state only; it starts empty whenever the asset is loaded. An event
/// stays alive through its own Raise, also when a listener lets go of its last owner there.
class AbstractGameEvent : public engine::Object, public std::enable_shared_from_this<AbstractGameEvent> {
  public:
    /// Appends `listener` unless it is registered already (compared by identity); null is ignored.
    void AddListener(IGameEventListener* listener);
    /// Removes `listener` if it is registered.
    void RemoveListener(IGameEventListener* listener);
    /// Calls the listeners newest first, then Reset(). The list is read again at every step: a listener
    /// removed meanwhile is not called, one added meanwhile waits for the next raise, and none is
    /// called twice in one raise whatever the others add or remove.
    void Raise();
    /// Clears the payload; runs after every raise.
    virtual void Reset() = 0;

    /// Live registered listeners (one destroyed while registered no longer counts).
    std::size_t ListenerCount() const;
    bool HasListener(const IGameEventListener* listener) const;

    /// The asset's own data; the base has none (the listener list is never stored).
    void Fields(engine::FieldVisitor&) {}

  private:
    struct Entry {
        IGameEventListener* listener = nullptr;
        std::weak_ptr<const void> alive;
        /// Order of registration; a raise calls only entries older than the one it called last.
        std::uint64_t sequence = 0;
    };
    void DropDestroyed();

    std::vector<Entry> m_EventListeners;
    std::uint64_t m_NextSequence = 0;
};

} // namespace RizevOderer::Core
