#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Vector3.h"
#include "game/Runner/Lanzador/ShotType.h"

#include <string>

namespace RizevOderer::Runner {

/// Told of race moments the game's own rules keep no count of: each shot by type and each power-up
/// granted. An observer is a world system (the binary adds one for its run summary); without one the
/// race runs the same and nobody is told.
class RaceObserver : public engine::EngineSystem {
  public:
    /// A race manager started building its race.
    virtual void RaceStarted() {}
    /// The race manager placed opponent `id` at `where`, its start.
    virtual void OpponentPlaced(int /*id*/, engine::Vector3 /*where*/) {}
    virtual void ShotFired(ShotType) {}
    virtual void PowerUpGranted(const std::string& /*key*/) {}
    /// A fired ball touched something for the first time, there.
    virtual void BallLanded(engine::Vector3 /*where*/) {}

    /// The current world's observer, or null.
    static RaceObserver* Current();
};

} // namespace RizevOderer::Runner
