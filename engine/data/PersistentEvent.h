#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A callback list set from data and from code: a button's click, a toggle's change, a launch call.
/// Data names a target object or component and a method registered for its type.
class PersistentEvent {
  public:
    using Argument = std::variant<std::monostate, bool, int, float, std::string>;

    struct Call {
        Ref<Object> target;
        std::string method;
        /// A fixed argument from data; when empty, the value the event was invoked with is passed.
        Argument argument;
    };

    /// Names one code listener, to remove it again.
    using ListenerId = std::uint64_t;

    /// Code listeners: called after the data calls, in the order added.
    ListenerId AddListener(std::function<void(const Argument&)> listener);
    ListenerId AddListener(std::function<void()> listener);
    /// Removes one code listener; false when it is not registered. A listener removed while the event
    /// is being invoked is not called afterwards in that invoke.
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners() { m_Listeners.clear(); }
    void AddCall(Call call) { m_Calls.push_back(std::move(call)); }
    std::vector<Call>& calls() { return m_Calls; }
    const std::vector<Call>& calls() const { return m_Calls; }
    size_t listenerCount() const { return m_Listeners.size(); }

    /// Calls every data call (through the registered methods), then every code listener.
    void Invoke(const Argument& value = {});

  private:
    struct Listener {
        ListenerId id = 0;
        /// Shared, so that an invoke keeps the function alive while it runs even if it removes itself.
        std::shared_ptr<std::function<void(const Argument&)>> call;
    };
    bool Has(ListenerId id) const;

    std::vector<Call> m_Calls;
    std::vector<Listener> m_Listeners;
    ListenerId m_NextId = 1;
};

} // namespace engine
