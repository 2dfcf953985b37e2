#include "game/Runner/Lanzador/Barrel.h"

#include "game/Runner/Lanzador/BlastSearch.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"

void Barrel::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, _explosion);
    BR_FIELD(v, explosiveForce);
    BR_FIELD(v, explosiveRadius);
    BR_FIELD_IN(v, damage, 0, 1000000);
}

void Barrel::OnCollisionEnter(const engine::Collision&) { explode(); }

void Barrel::explode() {
    // A barrel is gone after its burst; later contacts in the same step find nothing to do.
    if (m_Burst) return;
    m_Burst = true;
    engine::Vector3 pos = transform().position();
    BlastSearch::Hit(pos, explosiveRadius, explosiveForce, explosiveRadius, damage);
    if (_explosion) engine::Instantiate(_explosion, pos, transform().rotation());
    engine::Object::Destroy(&gameObject());
}
