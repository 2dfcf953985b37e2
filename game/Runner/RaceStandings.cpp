#include "game/Runner/RaceStandings.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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
    // Each opponent's record is the first one with its id; found through a table, since a field may hold
    // thousands of opponents and a search per opponent would make the pass quadratic.
    std::unordered_map<int, const EnemyInformation*> recordOf;
    recordOf.reserve(records.size());
    for (const EnemyInformation& r : records)
        recordOf.emplace(r.id, &r);
    // An opponent that crossed the line has finished ahead of everyone still running, also when it was
    // knocked out past the line and left the list: it keeps its place.
    int finishedAway = 0;
    if (std::any_of(records.begin(), records.end(), [](const EnemyInformation& r) { return r.finished(); })) {
        std::unordered_set<int> racing;
        racing.reserve(sorted.size());
        for (const StandingsRunner& o : sorted)
            racing.insert(o.id);
        finishedAway = static_cast<int>(std::count_if(records.begin(), records.end(), [&](const EnemyInformation& r) {
            return r.finished() && !racing.contains(r.id);
        }));
    }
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
        auto rec = recordOf.find(o.id);
        if (rec != recordOf.end() && rec->second->lastZ == -1.0f && rec->second->finishTime == -1.0f)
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
