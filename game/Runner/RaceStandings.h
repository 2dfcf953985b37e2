#pragma once
#include "game/Runner/EnemyInformation.h"

#include <optional>
#include <string>
#include <vector>

namespace RizevOderer::Runner {

/// One opponent as a standings pass sees it.
struct StandingsRunner {
    int id = 0;
    float z = 0.0f;
};

/// What one standings pass decided.
struct StandingsOutcome {
    /// The player's place this pass; only written while the player has not finished.
    std::optional<int> playerPosition;
    bool playerLider = false;
    /// The leading opponent's z as a fraction of the bar's track.
    float porcentajeEnemy = 0.0f;
    /// Per opponent, in pass order: its new place label, or none to keep the old text.
    std::vector<std::optional<std::string>> labels;
};

/// The live ranking: opponents by distance run, the player slotted in, labels and bar values.
class RaceStandings {
  public:
    /// The progress bar assumes a track of this many units, whatever the measured length.
    static constexpr float k_BarTrack = 500.0f;

    /// Sorts by z, largest first (the order among equals is not fixed).
    static void SortByDistance(std::vector<StandingsRunner>& runners);
    /// One pass over opponents already sorted by distance; `barTrack` is the length the progress bar
    /// stands for (the race scene's fixed 500, or a built level's length). Places also count the
    /// opponents that finished and then left the list (knocked out past the line): they stay ahead.
    static StandingsOutcome Pass(float playerZ, const std::vector<StandingsRunner>& sorted,
                                 const std::vector<EnemyInformation>& records, float playerFinishTime,
                                 float barTrack = k_BarTrack);
    /// z as a fraction of the bar's track; a track of 0 or less counts as the race scene's.
    static float BarFraction(float z, float barTrack) { return z / (barTrack > 0.0f ? barTrack : k_BarTrack); }
    /// "1 st", "2 nd", and " th" for every other place.
    static std::string PlaceLabel(int place);
    /// Opaque nearer than `full`, invisible farther than `start`, linear between.
    static float DisplayAlpha(float distance, float full, float start);
    /// Local x of a marker at fraction f of a bar of width w placed at local x.
    static float MarkerX(float fraction, float width, float barX) {
        return fraction * width + (barX - width * 0.5f) - 2.0f;
    }
};

} // namespace RizevOderer::Runner
