/*
 * Flattens template lists into the order their templates are instantiated. Resolved first works
 * out the base list recursively, then lays its own entries over that result, matching them by the
 * path recorded in a template's root. Expand calls Resolved for a list found among a host's
 * entries and splices the result in where the list stood.
 */
#include "game/Runner/RaceTemplates.h"

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Template.h"

#include <algorithm>

namespace RizevOderer::Runner {

namespace {
/// The template a template file is an instance of (its root's "template"), or "".
std::string InstanceOf(const engine::Template& t) {
    // A missing or non-string "template" gives "", which Resolved takes as an instance of nothing.
    const engine::Json& root = t.root();
    auto it = root.find("template");
    return it != root.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

void RaceTemplates::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, m_Base);
    BR_FIELD(v, m_Templates);
}

std::vector<std::shared_ptr<engine::Template>> RaceTemplates::Resolved() const {
    std::vector<const RaceTemplates*> chain;
    return Resolved(chain);
}

std::vector<std::shared_ptr<engine::Template>> RaceTemplates::Resolved(std::vector<const RaceTemplates*>& chain) const {
    std::vector<std::shared_ptr<engine::Template>> out;
    // Pushed before the base is looked at, so a list naming itself as m_Base is caught too.
    chain.push_back(this);
    if (const RaceTemplates* base = m_Base.get()) {
        if (std::find(chain.begin(), chain.end(), base) != chain.end())
            engine::Log::Error("RaceTemplates '" + name() + "': its m_Base comes back to '" + base->name() +
                               "'; the chain stops there");
        else
            out = base->Resolved(chain);
    }
    for (const auto& t : m_Templates) {
        if (!t) continue;
        const std::string base = InstanceOf(*t);
        // After a replacement the slot holds the copy's own path. With base [A, B], a first copy
        // of A gives [A1, B]; a second copy of A finds no match and is appended: [A1, B, A2].
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& b) { return b && b->path() == base; });
        if (!base.empty() && same != out.end())
            *same = t;
        else
            out.push_back(t);
    }
    return out;
}

std::vector<std::shared_ptr<engine::Template>>
RaceTemplates::Expand(const std::vector<std::shared_ptr<engine::Object>>& templatesAndLists) {
    std::vector<std::shared_ptr<engine::Template>> out;
    for (const auto& entry : templatesAndLists) {
        if (auto t = std::dynamic_pointer_cast<engine::Template>(entry)) {
            out.push_back(std::move(t));
        } else if (auto list = std::dynamic_pointer_cast<RaceTemplates>(entry)) {
            auto more = list->Resolved();
            out.insert(out.end(), more.begin(), more.end());
        } else if (entry) {
            // Null entries are skipped silently; only an object of another type is logged.
            engine::Log::Error("RaceTemplates: '" + entry->name() + "' is neither a template nor a list of them");
        }
    }
    return out;
}

} // namespace RizevOderer::Runner
