/*
 * Collects one race's figures from observer calls: a race start empties every record, placements
 * open a lane per opponent, and each frame's end widens those lanes.
 */
#include "app/RaceTally.h"

#include "engine/core/Transform.h"
#include "game/Runner/EnemyController.h"
#include "game/Runner/GameManager.h"

#include <cmath>

namespace app {

void RaceTally::RaceStarted() {
    m_Shots = {};
    m_PowerUps.clear();
    m_Landings.clear();
    m_Lanes.clear();
}

// A start at x = -2 gives a widest reach of 2; placing the same id again restarts its lane.
void RaceTally::OpponentPlaced(int id, engine::Vector3 where) { m_Lanes[id] = {where, std::fabs(where.x)}; }

// Opponents no longer listed keep their last reach, and ids never placed are skipped.
void RaceTally::EndFrame(engine::World&) {
    auto* gm = RizevOderer::Runner::GameManager::Instance();
    if (!gm || m_Lanes.empty()) return;
    for (const auto& e : gm->listEnemies) {
        if (!e) continue;
        auto lane = m_Lanes.find(e->id);
        if (lane == m_Lanes.end()) continue;
        lane->second.widestX = std::max(lane->second.widestX, std::fabs(e->transform().position().x));
    }
}

// A type beyond the three counters is dropped.
void RaceTally::ShotFired(ShotType type) {
    auto i = static_cast<size_t>(type);
    if (i < m_Shots.size()) ++m_Shots[i];
}

void RaceTally::PowerUpGranted(const std::string& key) { m_PowerUps.push_back(key); }

void RaceTally::BallLanded(engine::Vector3 where) {
    if (m_Landings.size() < k_KeptLandings) m_Landings.push_back(where);
}

} // namespace app
