#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <functional>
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

    /// Code listeners: called after the data calls, in the order added.
    void AddListener(std::function<void(const Argument&)> listener) { m_Listeners.push_back(std::move(listener)); }
    void AddListener(std::function<void()> listener) {
        m_Listeners.push_back([l = std::move(listener)](const Argument&) { l(); });
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    void AddCall(Call call) { m_Calls.push_back(std::move(call)); }
    std::vector<Call>& calls() { return m_Calls; }
    const std::vector<Call>& calls() const { return m_Calls; }
    size_t listenerCount() const { return m_Listeners.size(); }

    /// Calls every data call (through the registered methods), then every code listener.
    void Invoke(const Argument& value = {});

  private:
    std::vector<Call> m_Calls;
    std::vector<std::function<void(const Argument&)>> m_Listeners;
};

} // namespace engine
