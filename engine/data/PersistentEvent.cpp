#include "engine/data/PersistentEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void PersistentEvent::Invoke(const Argument& value) {
    // Copies, because a call may change the lists (a button that rebinds itself).
    std::vector<Call> calls = m_Calls;
    for (auto& c : calls) {
        Object* target = c.target.Get();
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
    auto listeners = m_Listeners;
    for (auto& l : listeners)
        l(value);
}

} // namespace engine
