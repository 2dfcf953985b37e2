#pragma once
#include "game/Runner/EnemyInformation.h"

#include <string>
#include <vector>

namespace RizevOderer::Runner {

/// An opponent still in the race, as the end-of-race estimate sees it.
struct ResultsRunner {
    int id = 0;
    float z = 0.0f;
    float targetSpeed = 0.0f;
};

/// One row the results table is to show.
struct ResultsRow {
    int row = 0;
    std::string posicion;
    std::string name;
    std::string time;
    bool player = false;
};

/// Finishing times at the end of a race and the rows of the results table.
class RaceResults {
  public:
    /// Gives every opponent still in `runners` its time: the moment it crossed the line if it has, else an
    /// estimate, never earlier than the race's start; with fromNext false it also fixes
    /// the knocked-out player's place (behind the running field, ahead of knocked-out opponents).
    /// `records` ends sorted by the ranking order seen before the new estimates.
    static void FinishRaceTimes(std::vector<EnemyInformation>& records, const std::vector<ResultsRunner>& runners,
                                float elapsed, float trackLength, bool fromNext, int& playerPosition);

    /// "0.00" pattern: two decimals.
    static std::string FormatTime(float seconds);
    /// "-.--" for no time.
    static std::string TimeText(float seconds) { return seconds == -1.0f ? "-.--" : FormatTime(seconds); }

    /// The last place of the full field, where a knocked-out player with no knocked-out opponent lands.
    static constexpr int k_LastPlace = 30;

    /// One refresh of the table from records sorted by the ranking order. Keeps whether the player's
    /// row has been written, so it is written once and later refreshes only skip over it.
    std::vector<ResultsRow> Refresh(const std::vector<EnemyInformation>& sorted, int playerPosition, int maxEnemyNumber,
                                    float playerFinishTime, const std::string& playerName);
    bool playerReached = false;
};

} // namespace RizevOderer::Runner
