/*
 * Applies rotateSpeed in the object's own space, so a tilted object turns about its tilted axis.
 */
#include "game/Runner/RotateObject.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

void RotateObject::Fields(engine::FieldVisitor& v) { BR_FIELD(v, rotateSpeed); }

void RotateObject::Update() { transform().Rotate(engine::Vector3(0.0f, rotateSpeed, 0.0f), engine::Space::Self); }
