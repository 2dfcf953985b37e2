#include "engine/render/ProceduralMesh.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/ProceduralMeshes.h"

namespace engine {

void ProceduralMesh::Fields(FieldVisitor& v) {
    BR_FIELD(v, shape);
    BR_FIELD(v, size);
    BR_FIELD(v, radius);
    BR_FIELD(v, height);
    BR_FIELD(v, segments);
    BR_FIELD(v, rings);
}

void ProceduralMesh::OnLoaded() {
    std::shared_ptr<Mesh> built;
    switch (shape) {
    case ProceduralShape::Box:
        built = ProceduralMeshes::Box(size);
        break;
    case ProceduralShape::Sphere:
        built = ProceduralMeshes::Sphere(radius, segments, rings);
        break;
    case ProceduralShape::Capsule:
        built = ProceduralMeshes::Capsule(radius, height, segments, rings);
        break;
    case ProceduralShape::Cylinder:
        built = ProceduralMeshes::Cylinder(radius, height, segments);
        break;
    case ProceduralShape::Plane:
        built = ProceduralMeshes::Plane(size.x, size.z, segments, rings);
        break;
    case ProceduralShape::Runner:
        built = HumanoidFigure::BuildMesh();
        break;
    }
    Clear();
    vertices = std::move(built->vertices);
    normals = std::move(built->normals);
    uv = std::move(built->uv);
    boneIndices = std::move(built->boneIndices);
    boneWeights = std::move(built->boneWeights);
    SetSubMeshCount(built->subMeshCount());
    for (int i = 0; i < built->subMeshCount(); ++i)
        SetTriangles(built->GetTriangles(i), i);
    SetBounds(built->bounds());
    Touch();
}

} // namespace engine
