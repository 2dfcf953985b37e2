#pragma once
#include "game/Runner/RaceRandom.h"

#include <functional>

namespace RizevOderer::Runner {

/// One opponent's place on the starting grid.
struct StartingSpot {
    int id = 0;
    float x = 0.0f;
    float z = 0.0f;
    bool giant = false;
};

/// Lays the opponents out in rows: each row holds 1..maxPerRow runners one unit apart along z, and
/// the next row starts 1..maxRowGap row spacings after this row's first place.
class StartingGrid {
  public:
    int level = 1;
    int enemyCount = 0;
    int maxEnemiesPerRow = 1;
    int maxRowSpaceBetweenGroups = 1;
    int zValueBetweenRows = 1;
    int xMaxValue = 0;

    static constexpr float k_FirstRowZ = 10.0f;

    /// Calls `spawn` for every opponent in id order; each call happens between the draws for that
    /// spot and the draws for the next, so whatever the spawn draws keeps its place in the stream.
    void Lay(RaceRandom& draws, const std::function<void(const StartingSpot&)>& spawn) const;
};

} // namespace RizevOderer::Runner
