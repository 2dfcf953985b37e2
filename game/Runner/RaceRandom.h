#pragma once

namespace RizevOderer::Runner {

/// The race's random draws. Both kinds include both ends of their range, unlike the engine's
/// integer draw; tests replace the source with fixed draws.
class RaceRandom {
  public:
    virtual ~RaceRandom() = default;
    /// A whole number from a to b, both included (a when b < a).
    virtual int Integer(int a, int b);
    /// A float from a to b, both included.
    virtual float Real(float a, float b);
};

} // namespace RizevOderer::Runner
