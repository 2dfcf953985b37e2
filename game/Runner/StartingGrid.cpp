/*
 * Lays out the opponents row by row from random draws, handing each spot to the caller as soon as
 * it is drawn.
 */
#include "game/Runner/StartingGrid.h"

#include "game/Runner/RaceLevelRules.h"

namespace RizevOderer::Runner {

void StartingGrid::Lay(RaceRandom& draws, const std::function<void(const StartingSpot&)>& spawn) const {
    if (enemyCount < 1) return;
    // A row can never be empty, or the loop would not advance.
    int perRow = maxEnemiesPerRow < 1 ? 1 : maxEnemiesPerRow;
    int id = 0;
    float rowZ = k_FirstRowZ;
    while (id < enemyCount) {
        int count = draws.Integer(1, perRow);
        float z = rowZ;
        for (int n = 0; n < count && id < enemyCount; ++n) {
            StartingSpot spot;
            // Short-circuited by level: without giants no number is drawn here, so the same stream
            // gives different x values.
            if (RaceLevelRules::HasGiants(level)) spot.giant = draws.Real(0.0f, 1.0f) <= RaceLevelRules::k_GiantChance;
            spot.x = draws.Real(static_cast<float>(-xMaxValue), static_cast<float>(xMaxValue));
            spot.z = z;
            spot.id = ++id;
            spawn(spot);
            z += 1.0f;
        }
        // With a spacing of 5 and a draw of 2, a row starting at 10 is followed by one at 20,
        // however many runners it held.
        rowZ += static_cast<float>(zValueBetweenRows * draws.Integer(1, maxRowSpaceBetweenGroups));
    }
}

} // namespace RizevOderer::Runner
