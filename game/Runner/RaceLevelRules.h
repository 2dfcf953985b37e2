#pragma once

namespace RizevOderer::Runner {

/// What a race holds at a stored level L.
class RaceLevelRules {
  public:
    /// L / 3 + 8 (truncating) below level 66, else the cap of 29.
    static int EnemyCount(int level) { return level < 66 ? level / 3 + 8 : k_MaxEnemies; }
    static bool HasGiants(int level) { return level >= 3; }
    static bool HasCrate(int level) { return level >= 4; }
    /// One explosive system per five opponents, from level 5 and five opponents on.
    static int ExplosiveCount(int level, int enemyCount) {
        return (level >= 5 && enemyCount >= 5) ? enemyCount / 5 : 0;
    }
    static bool HasFences(int level) { return level >= 2; }
    static bool HasBridge(int level) { return level >= 6 && level % 2 == 0; }
    static bool ShowsTutorial(int level) { return level == 1; }

    static constexpr int k_MaxEnemies = 29;
    /// The level every race start stores.
    static constexpr int k_RaceLevel = 120;
    /// A giant is drawn when a real from 0 to 1 is at most this.
    static constexpr float k_GiantChance = 0.2f;
};

} // namespace RizevOderer::Runner
