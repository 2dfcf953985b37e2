#pragma once
#include "engine/core/ComponentWatcher.h"
#include "engine/core/Ref.h"

#include <vector>

class Barrel;
class Destructible;
class MenuManagement;
class PowerBar;

namespace RizevOderer::Runner {
class RacePause;
} // namespace RizevOderer::Runner

namespace engine {
class World;
} // namespace engine

namespace app {

/// What the bot looks for, followed as it is attached instead of searched for: the menus, the power
/// bars, the race pauses, the destructibles and the barrels of the world, each in creation order (the
/// order a search of the world finds them in). What is destroyed drops out by itself; activity is read
/// when asked.
class BotSight : public engine::ComponentWatcher {
  public:
    /// Starts following `world`: what it holds already, then each component as it comes. Once.
    void Follow(engine::World& world);
    /// Stops following (before the world or this goes away).
    void Unfollow(engine::World& world);
    bool following() const { return m_Following; }
    void ComponentAttached(engine::Component& c) override;

    /// The first menu on an active object, or null.
    MenuManagement* Menu();
    /// The first power bar, shown or hidden, or null.
    PowerBar* Bar();
    /// The first race on an active object that is paused (its card showing, or resuming), or null.
    RizevOderer::Runner::RacePause* PausedRace();
    /// The crates (layer 8) and traps (tag "Trap") on active objects.
    void Props(std::vector<engine::Ref<Destructible>>& out);
    /// The barrels on active objects.
    void Barrels(std::vector<engine::Ref<Barrel>>& out);

    static constexpr int k_CrateLayer = 8;

  private:
    bool m_Following = false;
    std::vector<engine::Ref<MenuManagement>> m_Menus;
    std::vector<engine::Ref<PowerBar>> m_Bars;
    std::vector<engine::Ref<RizevOderer::Runner::RacePause>> m_Pauses;
    std::vector<engine::Ref<Destructible>> m_Destructibles;
    std::vector<engine::Ref<Barrel>> m_Barrels;
};

} // namespace app
