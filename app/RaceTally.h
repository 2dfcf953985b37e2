#pragma once
#include "game/Runner/RaceObserver.h"

#include <array>
#include <string>
#include <vector>

namespace app {

/// Keeps what the run summary reports beyond the race's own state: the latest race's shots by type
/// and the power-ups granted in it, in order, and where its first fired balls first came down.
class RaceTally : public RizevOderer::Runner::RaceObserver {
  public:
    void RaceStarted() override;
    void ShotFired(ShotType type) override;
    void PowerUpGranted(const std::string& key) override;
    void BallLanded(engine::Vector3 where) override;

    int shots(ShotType type) const { return m_Shots[static_cast<size_t>(type)]; }
    const std::vector<std::string>& powerUps() const { return m_PowerUps; }
    /// The first k_KeptLandings landings of the race, in order.
    const std::vector<engine::Vector3>& landings() const { return m_Landings; }
    static constexpr size_t k_KeptLandings = 32;

  private:
    std::array<int, 3> m_Shots{};
    std::vector<std::string> m_PowerUps;
    std::vector<engine::Vector3> m_Landings;
};

} // namespace app
