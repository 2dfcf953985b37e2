/*
 * Builds a mesh asset from its settings. Once Fields has filled them in, OnLoaded gets geometry
 * from a named recipe or a built-in shape and moves it into this object, so its holders see the
 * result. Recipes sit in one book shared by the class and must be registered before a mesh naming
 * them loads.
 */
#include "engine/render/ProceduralMesh.h"

#include "engine/core/Log.h"
#include "engine/core/RecipeBook.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/ProceduralMeshes.h"

namespace engine {

namespace {
RecipeBook<ProceduralMesh::Recipe>& Recipes() {
    static RecipeBook<ProceduralMesh::Recipe> s_Recipes;
    return s_Recipes;
}
} // namespace

void ProceduralMesh::Register(const std::string& name, Recipe make) { Recipes().Register(name, std::move(make)); }

std::vector<std::string> ProceduralMesh::RecipeNames() { return Recipes().Names(); }

void ProceduralMesh::Fields(FieldVisitor& v) {
    BR_FIELD(v, recipe);
    BR_FIELD(v, shape);
    BR_FIELD(v, size);
    BR_FIELD(v, radius);
    BR_FIELD(v, height);
    BR_FIELD_IN(v, segments, 1, 256);
    BR_FIELD_IN(v, rings, 1, 256);
}

void ProceduralMesh::OnLoaded() {
    std::shared_ptr<Mesh> built;
    if (!recipe.empty()) {
        const Recipe* make = Recipes().Find(recipe);
        if (make && *make) built = (*make)();
        // An unknown name, an empty function and a recipe returning null all end here.
        if (!built) {
            Log::Error("ProceduralMesh: no mesh recipe named '" + recipe + "'");
            Clear();
            Touch();
            return;
        }
    } else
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
        }
    Clear();
    // Reached when `shape` holds a value outside the cases above; the mesh then stays empty,
    // without a log line.
    if (!built) {
        Touch();
        return;
    }
    // The arrays are moved out, so a recipe must return a mesh that nothing else relies on.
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
