/*
 * Fires projectiles from the spawn point and previews their flight. Proyecta draws the arc with
 * the same LaunchVelocity that Dispara hands to the projectile, so line and shot start alike; in
 * Ametralladora mode it also calls Dispara itself. A shot that produced an object ends in Fired,
 * which starts the kick that Update then plays out.
 */
#include "game/Runner/Lanzador/Cannon.h"

#include "game/Runner/GameManager.h"
#include "game/Runner/Lanzador/Ball.h"
#include "game/Runner/Lanzador/Grenade.h"
#include "game/Runner/RaceObserver.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"

#include <algorithm>

void Cannon::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, _projection1);
    BR_FIELD(v, _projection2);
    BR_FIELD(v, _projection3);
    BR_FIELD(v, shotType);
    BR_FIELD(v, timeBetweenShots);
    BR_FIELD(v, _ballPrefab);
    BR_FIELD(v, _GrenadePrefab);
    BR_FIELD(v, _force);
    BR_FIELD(v, _ballSpawn1);
    BR_FIELD(v, _audio);
    BR_FIELD(v, _shotClip);
    BR_FIELD(v, _recoil);
}

void Cannon::Kick() {
    if (_audio && _shotClip) _audio->PlayOneShot(_shotClip, shotType == ShotType::Ametralladora ? 0.6f : 1.0f);
    // The rest position is read once, on the first kick; reading it again during a recoil would
    // store a displaced position as the rest.
    if (_recoil && !m_HasRest) {
        m_RecoilRest = _recoil->localPosition();
        m_HasRest = true;
        // The recoil is a look of the model only: moving a node the spawn point hangs from would move
        // where the next balls start and where the arc is drawn from.
        for (const engine::Transform* t = _ballSpawn1.Get(); t; t = t->parent())
            if (t == _recoil.Get()) {
                engine::Log::Error("Cannon: '_recoil' carries the spawn point '_ballSpawn1'; the cannon does not "
                                   "kick back");
                // With the reference cleared, later kicks skip this block, so the error is logged
                // once.
                m_HasRest = false;
                _recoil = {};
                break;
            }
    }
    m_Kick = 1.0f;
}

void Cannon::Update() {
    if (!_recoil || !m_HasRest || m_Kick <= 0.0f) return;
    // The kick falls by 6 per second and so lasts about 1/6 s. The offset uses its square: at 0.5
    // the part sits 0.045 units back, a quarter of the full 0.18.
    m_Kick = std::max(0.0f, m_Kick - engine::Time::deltaTime() * 6.0f);
    // Kicks back along the barrel and eases home.
    _recoil->SetLocalPosition(m_RecoilRest + engine::Vector3(0, 0, -0.18f) * (m_Kick * m_Kick));
}

engine::Vector3 Cannon::LaunchVelocity() const {
    if (!_ballSpawn1) return {};
    return _ballSpawn1->forward() * _force;
}

void Cannon::Proyecta() {
    if (!_ballSpawn1) return;
    switch (shotType) {
    case ShotType::Normal:
    case ShotType::Grenade:
        // The grenade mode previews the ball's arc.
        if (_projection1) _projection1->SimulateTrajectory(_ballPrefab, *_ballSpawn1, LaunchVelocity());
        break;
    case ShotType::Ametralladora:
        // With the default 0.2 s, a shot at 3.0 is followed by one on the first call after 3.2. In
        // this mode the arc is redrawn only together with a shot.
        if (engine::Time::time() > lastShot + timeBetweenShots) {
            if (_projection1) _projection1->SimulateTrajectory(_ballPrefab, *_ballSpawn1, LaunchVelocity());
            lastShot = engine::Time::time();
            Dispara();
        }
        break;
    }
}

void Cannon::Fired() {
    if (auto* observer = RizevOderer::Runner::RaceObserver::Current()) observer->ShotFired(shotType);
    Kick();
}

void Cannon::Dispara() {
    // Called before the spawn point is tested, so even an attempt that fires nothing gets this
    // far.
    if (auto* gm = RizevOderer::Runner::GameManager::Instance()) gm->removeTutorial();
    if (!_ballSpawn1) return;
    engine::Vector3 pos = _ballSpawn1->position();
    engine::Quaternion rot = _ballSpawn1->rotation();
    switch (shotType) {
    case ShotType::Normal:
    case ShotType::Ametralladora: {
        engine::GameObject* go = engine::Instantiate(_ballPrefab, pos, rot);
        // No object means no shot: the observer is not told, and there is no sound or kick.
        if (!go) return;
        if (Ball* ball = go->GetComponent<Ball>()) ball->Init(LaunchVelocity(), false);
        Fired();
        break;
    }
    case ShotType::Grenade: {
        engine::GameObject* go = engine::Instantiate(_GrenadePrefab, pos, rot);
        if (!go) return;
        if (Grenade* g = go->GetComponent<Grenade>()) g->Init(LaunchVelocity(), false);
        Fired();
        break;
    }
    }
}

void Cannon::QuitaProyecta() {
    if (_projection1) _projection1->DeleteTrajectory();
    if (_projection2) _projection2->DeleteTrajectory();
    if (_projection3) _projection3->DeleteTrajectory();
}
