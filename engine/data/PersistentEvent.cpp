/*
 * Keeps two lists, calls named in data and functions added by code, and runs both when the event
 * is invoked. Data calls go first, each finding its method by name in TypeRegistry at that moment.
 * Listeners follow, each checked by id against the live list just before it runs.
 */
#include "engine/data/PersistentEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>

namespace engine {

PersistentEvent::ListenerId PersistentEvent::AddListener(std::function<void(const Argument&)> listener) {
    // Ids count up and are not reused, so Has() cannot mistake a newer listener for a removed one.
    ListenerId id = m_NextId++;
    m_Listeners.push_back({id, std::make_shared<std::function<void(const Argument&)>>(std::move(listener))});
    return id;
}

PersistentEvent::ListenerId PersistentEvent::AddListener(std::function<void()> listener) {
    return AddListener([l = std::move(listener)](const Argument&) { l(); });
}

bool PersistentEvent::RemoveListener(ListenerId id) {
    auto it = std::find_if(m_Listeners.begin(), m_Listeners.end(), [id](const Listener& l) { return l.id == id; });
    if (it == m_Listeners.end()) return false;
    m_Listeners.erase(it);
    return true;
}

bool PersistentEvent::Has(ListenerId id) const {
    return std::any_of(m_Listeners.begin(), m_Listeners.end(), [id](const Listener& l) { return l.id == id; });
}

// A fixed argument wins whenever it holds a value, even false or 0: if the event is invoked with
// 5, a call storing 0 receives 0 and a call with an empty argument receives 5.
void PersistentEvent::Invoke(const Argument& value) {
    // Copies, because a call may change the lists (a button that rebinds itself).
    std::vector<Call> calls = m_Calls;
    for (auto& c : calls) {
        Object* target = c.target.Get();
        // A target that is gone is skipped without a log line.
        if (!target) continue;
        const TypeRegistry::Method* m = TypeRegistry::Instance().FindMethod(*target, c.method);
        if (!m) {
            auto* comp = dynamic_cast<Component*>(target);
            std::string who = comp ? comp->gameObject().name() + "' (" + TypeRegistry::Instance().NameOf(*comp) + ")"
                                   : target->name() + "'";
            Log::Error("Event call: '" + who + " has no bindable method '" + c.method + "'");
            continue;
        }
        (*m)(*target, std::holds_alternative<std::monostate>(c.argument) ? value : c.argument);
    }
    // A copy, so that listeners added now wait for the next invoke; one removed meanwhile is skipped.
    auto listeners = m_Listeners;
    for (auto& l : listeners)
        if (Has(l.id)) (*l.call)(value);
}

} // namespace engine
