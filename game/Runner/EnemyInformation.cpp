#include "game/Runner/EnemyInformation.h"

#include "engine/core/World.h"
#include "game/Runner/RaceRandom.h"

#include <array>
#include <sstream>

namespace RizevOderer::Runner {

namespace {
// Fixed order: opponent 1 gets the first handle, opponent n the n-th.
constexpr std::array<const char*, EnemyInformation::k_NicknameCount> k_Nicknames = {
    "Zyra", "K4rl",   "Bolt",   "Mika.x", "Nox",  "Rapt0r", "Juno",  "Dash|7", "Pixl",   "Vero",  "Tank/B",
    "Lumo", "Fizz",   "Ork.99", "Sable",  "Kiwi", "Blaze",  "Ghost", "Rhino",  "Tito/Z", "Quark", "Momo",
    "Vex",  "Jinx.3", "Coco",   "Turbo",  "Yeti", "Nemo|1", "Riko",  "Wasp",   "Omega8"};
} // namespace

EnemyInformation::EnemyInformation(int id_) : id(id_), nickname(Nickname(id_)) {
    // The country is never shown, but it is drawn like the rest of the record.
    if (engine::World::Current()) country = static_cast<float>(RaceRandom().Integer(1, 20));
}

std::string EnemyInformation::Nickname(int id) {
    if (id >= 1 && id <= k_NicknameCount) return k_Nicknames[static_cast<size_t>(id - 1)];
    // An id the list cannot name (a field larger than the table) still gets a stable, distinct name.
    return "Run" + std::to_string(id);
}

void EnemyInformation::LineCrossed(float t) {
    if (finishTime == -1.0f) finishTime = t;
    if (crossingTime == -1.0f) crossingTime = t;
}

std::string EnemyInformation::ToString() const {
    std::ostringstream s;
    s << "id: " << id << ", finishTime: " << finishTime << ", lastZ: " << lastZ << ", points: " << points
      << ", country: " << country << ", isAlive: " << (isAlive ? "True" : "False") << ", nickname: " << nickname;
    return s.str();
}

} // namespace RizevOderer::Runner
