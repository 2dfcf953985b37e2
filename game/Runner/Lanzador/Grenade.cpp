/*
 * Launches a grenade and, on its first contact unless it is a ghost, bursts it: destructibles
 * around it are hit, the optional explosion is spawned and the object is destroyed.
 */
#include "game/Runner/Lanzador/Grenade.h"

#include "game/Runner/Lanzador/BlastSearch.h"
#include "game/Runner/Lanzador/HitFeedback.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"

void Grenade::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, _rb);
    BR_FIELD(v, _explosion);
    BR_FIELD(v, explosiveForce);
    BR_FIELD(v, explosiveRadius);
    BR_FIELD_IN(v, damage, 0, 1000000);
}

void Grenade::Init(engine::Vector3 velocity, bool isGhost) {
    _isGhost = isGhost;
    if (_rb) _rb->SetVelocity(velocity);
}

void Grenade::OnCollisionEnter(const engine::Collision&) {
    if (_isGhost || m_Burst) return;
    // Several contacts can start in one step; the grenade bursts once.
    m_Burst = true;
    engine::Vector3 pos = transform().position();
    // The count of Explode calls decides a miss. With the default explosiveRadius of 2, a
    // destructible 4 units away is still found, since the search uses 5.
    if (BlastSearch::Hit(pos, k_SearchRadius, explosiveForce, explosiveRadius, damage) == 0)
        if (HitFeedback* feedback = HitFeedback::Registered()) feedback->Missed(pos);
    if (_explosion) engine::Instantiate(_explosion, pos, transform().rotation());
    engine::Object::Destroy(&gameObject());
}
