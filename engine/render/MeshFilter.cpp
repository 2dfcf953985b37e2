/*
 * Passes the filter's one field, its shared mesh, to visitors.
 */
#include "engine/render/MeshFilter.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/Mesh.h"

namespace engine {

void MeshFilter::Fields(FieldVisitor& v) { BR_FIELD(v, sharedMesh); }

} // namespace engine
