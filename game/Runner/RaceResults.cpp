#include "game/Runner/RaceResults.h"

#include "game/Runner/EnemyInformationComparer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace RizevOderer::Runner {

void RaceResults::FinishRaceTimes(std::vector<EnemyInformation>& records, const std::vector<ResultsRunner>& runners,
                                  float elapsed, float trackLength, bool fromNext, int& playerPosition) {
    if (!fromNext) playerPosition = -1;
    std::sort(records.begin(), records.end(), EnemyInformationComparer());
    int p = 1;
    for (size_t n = 0; n < records.size(); ++n) {
        const EnemyInformation& r = records[n];
        if (!r.knockedOut()) {
            auto c = std::find_if(runners.begin(), runners.end(), [&](const ResultsRunner& x) { return x.id == r.id; });
            if (c != runners.end()) {
                // A runner with no pace could never arrive; it keeps the time so far instead of an
                // infinite estimate.
                float rest = c->targetSpeed > 0.0f ? (trackLength - c->z) / c->targetSpeed : 0.0f;
                float t = elapsed + rest;
                int id = r.id;
                // A runner that reached the line shows when it did: an estimate from where it has run on to
                // since (faster or slower than its pace) could put a slower finisher above a faster one. One
                // that never crossed may have stood past the line from the start (a built level can be
                // shorter than the starting field), so the race's start is its earliest.
                for (EnemyInformation& same : records)
                    if (same.id == id) same.finishTime = same.crossed() ? same.crossingTime : std::max(t, 0.0f);
            }
        } else if (!fromNext && playerPosition == -1) {
            playerPosition = p;
        }
        ++p;
    }
    if (!fromNext && playerPosition == -1) playerPosition = k_LastPlace;
}

std::string RaceResults::FormatTime(float seconds) {
    if (!std::isfinite(seconds)) return "-.--";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(seconds));
    return buf;
}

std::vector<ResultsRow> RaceResults::Refresh(const std::vector<EnemyInformation>& sorted, int playerPosition,
                                             int maxEnemyNumber, float playerFinishTime,
                                             const std::string& playerName) {
    std::vector<ResultsRow> rows;
    auto playerRow = [&](int k) {
        rows.push_back({k, std::to_string(k + 1) + ".", playerName, TimeText(playerFinishTime), true});
    };
    int k = 0;
    for (const EnemyInformation& r : sorted) {
        int row = k;
        if (playerReached) {
            if (k == playerPosition - 1) row = k + 1;
        } else if (k == playerPosition - 1) {
            playerRow(k);
            playerReached = true;
            row = k + 1;
        }
        if (r.finished() || r.knockedOut())
            rows.push_back({row, std::to_string(row + 1) + ".", r.nickname,
                            r.knockedOut() ? "-.--" : FormatTime(r.finishTime), false});
        k = row + 1;
    }
    if (playerPosition == maxEnemyNumber + 1) {
        playerReached = true;
        playerRow(k);
    }
    return rows;
}

} // namespace RizevOderer::Runner
