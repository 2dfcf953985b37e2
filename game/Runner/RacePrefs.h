#pragma once
#include <string>

namespace RizevOderer::Runner {

/// The stored values the race reads and writes, with their keys and defaults.
class RacePrefs {
  public:
    static constexpr const char* k_Level = "Level";
    static constexpr const char* k_Destroyed = "Destroyed";
    static constexpr const char* k_PlayerName = "PlayerName";

    /// The stored level; 1 when absent.
    static int Level();
    static void SetLevel(int level);
    /// Opponents knocked out over all races; 0 when absent.
    static int Destroyed();
    /// Adds one knock-out to the stored total as a change of what is stored then (nothing is lost to another
    /// copy of the game writing the same folder); it stays at the largest int once there.
    static void AddDestroyed();
    /// The player's name; "Player" when absent.
    static std::string PlayerName();
};

} // namespace RizevOderer::Runner
