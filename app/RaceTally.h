#pragma once
#include "game/Runner/RaceObserver.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace app {

/// Keeps what the run summary reports beyond the race's own state: the latest race's shots by type
/// and the power-ups granted in it, in order, where its first fired balls first came down, and where
/// each opponent started and how far off the centre line it got while it raced.
class RaceTally : public RizevOderer::Runner::RaceObserver {
  public:
    /// One opponent's start and the largest |x| it reached while in the race (its start's included).
    struct Lane {
        engine::Vector3 start;
        float widestX = 0.0f;
    };

    void RaceStarted() override;
    void OpponentPlaced(int id, engine::Vector3 where) override;
    /// Follows the opponents still in the race after each frame.
    void EndFrame(engine::World& world) override;
    void ShotFired(ShotType type) override;
    void PowerUpGranted(const std::string& key) override;
    void BallLanded(engine::Vector3 where) override;

    int shots(ShotType type) const { return m_Shots[static_cast<size_t>(type)]; }
    const std::vector<std::string>& powerUps() const { return m_PowerUps; }
    /// The first k_KeptLandings landings of the race, in order.
    const std::vector<engine::Vector3>& landings() const { return m_Landings; }
    static constexpr size_t k_KeptLandings = 32;
    /// By opponent id, of the latest race.
    const std::map<int, Lane>& lanes() const { return m_Lanes; }

  private:
    std::array<int, 3> m_Shots{};
    std::vector<std::string> m_PowerUps;
    std::vector<engine::Vector3> m_Landings;
    std::map<int, Lane> m_Lanes;
};

} // namespace app
