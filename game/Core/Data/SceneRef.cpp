/*
 * Passes the scene path, the class's own field, to the visitor.
 */
#include "game/Core/Data/SceneRef.h"

#include "engine/data/FieldVisitor.h"

namespace RizevOderer::Core {

void SceneRef::Fields(engine::FieldVisitor& v) { BR_FIELD(v, m_ScenePath); }

} // namespace RizevOderer::Core
