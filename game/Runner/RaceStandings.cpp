#include "game/Runner/RaceStandings.h"

#include <algorithm>

namespace RizevOderer::Runner {

void RaceStandings::SortByDistance(std::vector<StandingsRunner>& runners) {
    std::sort(runners.begin(), runners.end(),
              [](const StandingsRunner& a, const StandingsRunner& b) { return a.z > b.z; });
}

StandingsOutcome RaceStandings::Pass(float playerZ, const std::vector<StandingsRunner>& sorted,
                                     const std::vector<EnemyInformation>& records, float playerFinishTime,
                                     float barTrack) {
    StandingsOutcome out;
    out.labels.reserve(sorted.size());
    const bool playerRunning = playerFinishTime == -1.0f;
    // An opponent that crossed the line has finished ahead of everyone still running, also when it was
    // knocked out past the line and left the list: it keeps its place.
    const int finishedAway =
        static_cast<int>(std::count_if(records.begin(), records.end(), [&](const EnemyInformation& r) {
            return r.finished() &&
                   std::none_of(sorted.begin(), sorted.end(), [&](const StandingsRunner& o) { return o.id == r.id; });
        }));
    bool playerReached = false;
    int i = 1;
    for (const StandingsRunner& o : sorted) {
        // An opponent level with the player stays ahead of it.
        if (o.z < playerZ && !playerReached) {
            if (i == 1) out.playerLider = true;
            if (playerRunning) out.playerPosition = i;
            playerReached = true;
            ++i;
        }
        if (i == 1 || (out.playerLider && i == 2)) out.porcentajeEnemy = BarFraction(o.z, barTrack);
        std::optional<std::string> label;
        auto rec =
            std::find_if(records.begin(), records.end(), [&](const EnemyInformation& r) { return r.id == o.id; });
        if (rec != records.end() && rec->lastZ == -1.0f && rec->finishTime == -1.0f)
            label = PlaceLabel(i + finishedAway);
        out.labels.push_back(std::move(label));
        ++i;
    }
    if (!playerReached && playerRunning) out.playerPosition = i;
    if (out.playerPosition) *out.playerPosition += finishedAway;
    return out;
}

std::string RaceStandings::PlaceLabel(int place) {
    const char* suffix = place == 1 ? " st" : (place == 2 ? " nd" : " th");
    return std::to_string(place) + suffix;
}

float RaceStandings::DisplayAlpha(float d, float full, float start) {
    if (d > start) return 0.0f;
    if (d < full) return 1.0f;
    // Equal distances would divide by zero; the display is then shown fully up to that distance.
    if (start <= full) return 1.0f;
    return 1.0f - (d - full) / (start - full);
}

} // namespace RizevOderer::Runner
