/*
 * Turns its object each frame by _rot times the frame time, which keeps the rate independent of
 * the frame rate.
 */
#include "game/Runner/Lanzador/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

void Rotator::Fields(engine::FieldVisitor& v) { BR_FIELD(v, _rot); }

void Rotator::Update() { transform().Rotate(_rot * engine::Time::deltaTime(), engine::Space::Self); }
