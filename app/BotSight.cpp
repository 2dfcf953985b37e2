/*
 * Keeps lists of the components the bot cares about, so that its looks need not search the world.
 * Follow fills them with one search and then watches for newly attached components; the queries
 * drop dead entries as they walk the lists and filter by the state of the moment.
 */
#include "app/BotSight.h"

#include "game/Runner/Destroy/Destructible.h"
#include "game/Runner/Lanzador/Barrel.h"
#include "game/Runner/Lanzador/PowerBar.h"
#include "game/Runner/Menu/MenuManagement.h"
#include "game/Runner/RacePause.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace app {

namespace {
template <class T> void Keep(std::vector<engine::Ref<T>>& list, engine::Component& c) {
    // A component of another type is ignored, so each one can be offered to every list.
    if (auto* t = dynamic_cast<T*>(&c)) list.emplace_back(t);
}

/// Drops what was destroyed, then calls `f` on each live one, in order.
template <class T, class F> void ForEachLive(std::vector<engine::Ref<T>>& list, F&& f) {
    // remove_if keeps the order of the survivors, so the queries that stop early get the earliest
    // match.
    list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<T>& r) { return !r; }), list.end());
    for (const engine::Ref<T>& r : list)
        if (f(*r)) return;
}
} // namespace

void BotSight::Follow(engine::World& world) {
    // LookAround calls this on each pass, and only the first call may search, or every component
    // would be listed twice.
    if (m_Following) return;
    m_Following = true;
    // Attached before the bot began to look: one search, in creation order like what comes after.
    for (engine::Component* c : world.AllComponents(true))
        ComponentAttached(*c);
    world.Watch(*this);
}

void BotSight::Unfollow(engine::World& world) {
    world.Unwatch(*this);
    m_Following = false;
}

void BotSight::ComponentAttached(engine::Component& c) {
    Keep(m_Menus, c);
    Keep(m_Bars, c);
    Keep(m_Pauses, c);
    Keep(m_Destructibles, c);
    Keep(m_Barrels, c);
}

MenuManagement* BotSight::Menu() {
    MenuManagement* found = nullptr;
    ForEachLive(m_Menus, [&](MenuManagement& m) {
        // Activity is tested at each query because an object can be switched on or off after it
        // was attached.
        if (m.gameObject().activeInHierarchy()) found = &m;
        return found != nullptr;
    });
    return found;
}

PowerBar* BotSight::Bar() {
    PowerBar* found = nullptr;
    ForEachLive(m_Bars, [&](PowerBar& b) {
        // Takes the first live bar even when it is inactive; HandleRaceEnd checks whether it is
        // showing.
        found = &b;
        return true;
    });
    return found;
}

RizevOderer::Runner::RacePause* BotSight::PausedRace() {
    RizevOderer::Runner::RacePause* found = nullptr;
    ForEachLive(m_Pauses, [&](RizevOderer::Runner::RacePause& p) {
        if (p.isPaused() && p.gameObject().activeInHierarchy()) found = &p;
        return found != nullptr;
    });
    return found;
}

void BotSight::Props(std::vector<engine::Ref<Destructible>>& out) {
    out.clear();
    ForEachLive(m_Destructibles, [&](Destructible& d) {
        const engine::GameObject& go = d.gameObject();
        // Destructibles on other layers are left out unless tagged as traps.
        if (go.activeInHierarchy() && (go.layer() == k_CrateLayer || go.tag() == "Trap")) out.emplace_back(&d);
        return false;
    });
}

void BotSight::Barrels(std::vector<engine::Ref<Barrel>>& out) {
    out.clear();
    ForEachLive(m_Barrels, [&](Barrel& b) {
        if (b.gameObject().activeInHierarchy()) out.emplace_back(&b);
        return false;
    });
}

} // namespace app
