#pragma once
#include <string>
#include <vector>

namespace engine {
class FieldVisitor;
}

namespace RizevOderer::Runner {

class GameManager;

/// The race manager's field and hazard values a level may give so that its race fits it: the rows
/// start behind its line, the lanes and hazards stay on its slab. A value left out (a number below 0,
/// an empty list) leaves the race manager's own.
class LevelRaceFit {
  public:
    int maxEnemiesPerRow = -1;
    int zValueBetweenRows = -1;
    int maxRowSpaceBetweenGroups = -1;
    int xMaxValue = -1;
    std::vector<int> posXCrate;
    int vallasNumber = -1;
    /// The opponents' lane range (each opponent's `xRangeMovement`).
    float xRangeMovement = -1.0f;

    void Fields(engine::FieldVisitor& v);

    /// The values `gm` holds now, every one given (its opponents' range as the manager hands it on).
    static LevelRaceFit Of(const GameManager& gm);
    /// Hands each value to `gm`: this fit's where it gives a usable one, else `own`'s. A value out of
    /// the race manager's range goes on the error log naming `where` and the field, and `own`'s holds.
    void HandTo(GameManager& gm, const LevelRaceFit& own, const std::string& where) const;
};

} // namespace RizevOderer::Runner
