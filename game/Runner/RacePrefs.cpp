#include "game/Runner/RacePrefs.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"

#include <limits>

namespace RizevOderer::Runner {

int RacePrefs::Level() { return engine::PlayerPrefs::GetInt(k_Level, 1); }
void RacePrefs::SetLevel(int level) { engine::PlayerPrefs::SetInt(k_Level, level); }
int RacePrefs::Destroyed() { return engine::PlayerPrefs::GetInt(k_Destroyed, 0); }
void RacePrefs::AddDestroyed() {
    auto add = [] {
        // The total stops at the largest number the store holds instead of wrapping round to negative.
        const int total = Destroyed();
        if (total < std::numeric_limits<int>::max()) engine::PlayerPrefs::SetInt(k_Destroyed, total + 1);
    };
    // Read and written in one transaction: another copy of the game on the same folder cannot store its own
    // knock-out in between and have it overwritten.
    if (engine::PreferenceStore* store = engine::PreferenceStore::Current())
        store->Transact(add);
    else
        add();
}
std::string RacePrefs::PlayerName() { return engine::PlayerPrefs::GetString(k_PlayerName, "Player"); }

} // namespace RizevOderer::Runner
