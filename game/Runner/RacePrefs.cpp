#include "game/Runner/RacePrefs.h"

#include "engine/prefs/PlayerPrefs.h"

#include <limits>

namespace RizevOderer::Runner {

int RacePrefs::Level() { return engine::PlayerPrefs::GetInt(k_Level, 1); }
void RacePrefs::SetLevel(int level) { engine::PlayerPrefs::SetInt(k_Level, level); }
int RacePrefs::Destroyed() { return engine::PlayerPrefs::GetInt(k_Destroyed, 0); }
void RacePrefs::AddDestroyed() {
    // The total stops at the largest number the store holds instead of wrapping round to negative.
    const int total = Destroyed();
    if (total < std::numeric_limits<int>::max()) engine::PlayerPrefs::SetInt(k_Destroyed, total + 1);
}
std::string RacePrefs::PlayerName() { return engine::PlayerPrefs::GetString(k_PlayerName, "Player"); }

} // namespace RizevOderer::Runner
