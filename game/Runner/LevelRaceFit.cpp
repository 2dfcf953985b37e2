#include "game/Runner/LevelRaceFit.h"

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/Runner/GameManager.h"

#include <cmath>

namespace RizevOderer::Runner {

namespace {
/// The level's value when given and within [lo, hi], else the race manager's own (a bad one is logged).
int Pick(int given, int own, int lo, int hi, const std::string& where, const char* name) {
    if (given < 0) return own;
    if (given < lo || given > hi) {
        engine::Log::Error(where + ": RaceFit." + name + " " + std::to_string(given) + " is outside " +
                           std::to_string(lo) + ".." + std::to_string(hi) + "; the race keeps " + std::to_string(own));
        return own;
    }
    return given;
}
} // namespace

void LevelRaceFit::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, maxEnemiesPerRow);
    BR_FIELD(v, zValueBetweenRows);
    BR_FIELD(v, maxRowSpaceBetweenGroups);
    BR_FIELD(v, xMaxValue);
    BR_FIELD(v, posXCrate);
    BR_FIELD(v, vallasNumber);
    BR_FIELD(v, xRangeMovement);
}

LevelRaceFit LevelRaceFit::Of(const GameManager& gm) {
    LevelRaceFit fit;
    fit.maxEnemiesPerRow = gm.maxEnemiesPerRow;
    fit.zValueBetweenRows = gm.zValueBetweenRows;
    fit.maxRowSpaceBetweenGroups = gm.maxRowSpaceBetweenGroups;
    fit.xMaxValue = gm.xMaxValue;
    fit.posXCrate = gm.posXCrate;
    fit.vallasNumber = gm.vallasNumber;
    fit.xRangeMovement = gm.opponentXRangeMovement;
    return fit;
}

void LevelRaceFit::HandTo(GameManager& gm, const LevelRaceFit& own, const std::string& where) const {
    // The same ranges the race manager's own fields are read with; a row never holds fewer than one
    // runner and the row gap is drawn from 1 up, so neither may be 0 here.
    gm.maxEnemiesPerRow = Pick(maxEnemiesPerRow, own.maxEnemiesPerRow, 1, 100, where, "maxEnemiesPerRow");
    gm.zValueBetweenRows = Pick(zValueBetweenRows, own.zValueBetweenRows, 0, 1000, where, "zValueBetweenRows");
    gm.maxRowSpaceBetweenGroups =
        Pick(maxRowSpaceBetweenGroups, own.maxRowSpaceBetweenGroups, 1, 100, where, "maxRowSpaceBetweenGroups");
    gm.xMaxValue = Pick(xMaxValue, own.xMaxValue, 0, 1000, where, "xMaxValue");
    gm.posXCrate = posXCrate.empty() ? own.posXCrate : posXCrate;
    gm.vallasNumber = Pick(vallasNumber, own.vallasNumber, 0, 100, where, "vallasNumber");
    if (xRangeMovement < 0.0f) {
        gm.opponentXRangeMovement = own.xRangeMovement;
    } else if (!std::isfinite(xRangeMovement) || xRangeMovement > 1000.0f) {
        engine::Log::Error(where + ": RaceFit.xRangeMovement " + std::to_string(xRangeMovement) +
                           " is not a lane range of 0 to 1000; the opponents keep their own");
        gm.opponentXRangeMovement = own.xRangeMovement;
    } else {
        gm.opponentXRangeMovement = xRangeMovement;
    }
}

} // namespace RizevOderer::Runner
