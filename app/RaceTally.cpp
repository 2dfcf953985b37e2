/*
 * Collects one race's events; RaceStarted empties all three records, so readers see the latest
 * race alone.
 */
#include "app/RaceTally.h"

namespace app {

void RaceTally::RaceStarted() {
    m_Shots = {};
    m_PowerUps.clear();
    m_Landings.clear();
}

void RaceTally::ShotFired(ShotType type) {
    auto i = static_cast<size_t>(type);
    if (i < m_Shots.size()) ++m_Shots[i];
}

void RaceTally::PowerUpGranted(const std::string& key) { m_PowerUps.push_back(key); }

void RaceTally::BallLanded(engine::Vector3 where) {
    // Later landings are dropped, keeping the first ones.
    if (m_Landings.size() < k_KeptLandings) m_Landings.push_back(where);
}

} // namespace app
