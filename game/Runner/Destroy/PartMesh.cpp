/*
 * Holds one part of a cut mesh, filled from a source mesh or triangle by triangle, and turns it
 * into a mesh and a scene object. There are two sets of lists: AddTriangle writes to the
 * underscored ones, while Problem, ToMesh and the next cut read the finished ones, so FillArrays
 * must run in between. FromMesh writes straight to the finished set and needs no such step.
 */
#include "game/Runner/Destroy/PartMesh.h"

#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

using engine::Vector2;
using engine::Vector3;

MeshDestroy::PartMesh MeshDestroy::PartMesh::FromMesh(const engine::Mesh& mesh) {
    PartMesh part;
    part.UV = mesh.uv;
    part.Vertices = mesh.vertices;
    part.Normals = mesh.normals;
    part.Triangles.resize(static_cast<size_t>(mesh.subMeshCount()));
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        const std::vector<uint32_t>& source = mesh.GetTriangles(i);
        std::vector<int>& list = part.Triangles[static_cast<size_t>(i)];
        list.reserve(source.size());
        // Indices past the int range turn negative here, and Problem() reports them.
        for (uint32_t index : source)
            list.push_back(static_cast<int>(index));
    }
    part.Bounds = mesh.bounds();
    return part;
}

// The lengths are compared first, so the vertex count can serve as the one index limit for all
// three arrays. A mesh without texture coordinates fails with, say, "0 texture coordinates for 24
// vertices", while one with no vertices and no triangles passes.
std::string MeshDestroy::PartMesh::Problem() const {
    const size_t count = Vertices.size();
    if (Normals.size() != count)
        return std::to_string(Normals.size()) + " normals for " + std::to_string(count) + " vertices";
    if (UV.size() != count)
        return std::to_string(UV.size()) + " texture coordinates for " + std::to_string(count) + " vertices";
    for (size_t i = 0; i < Triangles.size(); ++i) {
        const std::vector<int>& list = Triangles[i];
        if (list.size() % 3 != 0)
            return "sub-mesh " + std::to_string(i) + " has " + std::to_string(list.size()) +
                   " indices, not whole triangles";
        for (int index : list)
            if (index < 0 || static_cast<size_t>(index) >= count)
                return "sub-mesh " + std::to_string(i) + " refers to vertex " + std::to_string(index) + " of " +
                       std::to_string(count);
    }
    return {};
}

// The index lists inside _Triangles are not sized here; they grow as triangles arrive.
void MeshDestroy::PartMesh::Reserve(size_t triangles, size_t subMeshes) {
    _Verticies.reserve(triangles * 3);
    _Normals.reserve(triangles * 3);
    _UVs.reserve(triangles * 3);
    _Triangles.reserve(subMeshes);
}

void MeshDestroy::PartMesh::AddTriangle(int submesh, Vector3 vert1, Vector3 vert2, Vector3 vert3, Vector3 normal1,
                                        Vector3 normal2, Vector3 normal3, Vector2 uv1, Vector2 uv2, Vector2 uv3) {
    if (submesh < 0) return;
    // Lists for sub-meshes that got nothing so far stay empty, so that indices keep meeting their materials.
    while (_Triangles.size() <= static_cast<size_t>(submesh))
        _Triangles.emplace_back();
    std::vector<int>& list = _Triangles[static_cast<size_t>(submesh)];

    // Taken before the pushes: with 6 vertices collected, the new triangle gets indices 6, 7 and
    // 8.
    const int first = static_cast<int>(_Verticies.size());
    list.push_back(first);
    _Verticies.push_back(vert1);
    list.push_back(first + 1);
    _Verticies.push_back(vert2);
    list.push_back(first + 2);
    _Verticies.push_back(vert3);

    _Normals.push_back(normal1);
    _Normals.push_back(normal2);
    _Normals.push_back(normal3);
    _UVs.push_back(uv1);
    _UVs.push_back(uv2);
    _UVs.push_back(uv3);

    // The next round draws its plane's point from this box, so it has to cover every vertex added.
    Vector3 min = Vector3::Min(Vector3::Min(Vector3::Min(Bounds.min(), vert1), vert2), vert3);
    Vector3 max = Vector3::Max(Vector3::Max(Vector3::Max(Bounds.max(), vert1), vert2), vert3);
    Bounds.SetMinMax(min, max);
}

// Call it once, after the last AddTriangle: a second call would replace the finished arrays with
// the emptied lists.
void MeshDestroy::PartMesh::FillArrays() {
    // Moved, not copied: a copy is a second fresh allocation of every list and a pass over it.
    Vertices = std::move(_Verticies);
    Normals = std::move(_Normals);
    UV = std::move(_UVs);
    Triangles = std::move(_Triangles);
    // A moved-from vector is only promised to be valid, not empty, so the lists are cleared
    // explicitly.
    _Verticies.clear();
    _Normals.clear();
    _UVs.clear();
    _Triangles.clear();
}

std::shared_ptr<engine::Mesh> MeshDestroy::PartMesh::ToMesh(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name);
    mesh->vertices = Vertices;
    mesh->normals = Normals;
    mesh->uv = UV;
    // Empty index lists are counted too, so sub-mesh i still meets material i when this side got
    // none of its triangles.
    mesh->SetSubMeshCount(static_cast<int>(Triangles.size()));
    for (size_t i = 0; i < Triangles.size(); ++i)
        mesh->SetTriangles(std::vector<uint32_t>(Triangles[i].begin(), Triangles[i].end()), static_cast<int>(i));
    mesh->RecalculateBounds();
    return mesh;
}

void MeshDestroy::PartMesh::MakeGameobject(MeshDestroy& original) {
    engine::World* world = engine::World::Current();
    // Without a world GameObject stays unset, and DestroyMesh then skips the push.
    if (!world) return;
    const engine::GameObject& source = original.gameObject();
    const engine::MeshFilter* sourceFilter = original.GetComponent<engine::MeshFilter>();
    const engine::MeshRenderer* sourceRenderer = original.GetComponent<engine::MeshRenderer>();

    // The part comes to life whole: its components wake once the mesh and the settings are in place.
    engine::World::AwakeBatch batch(*world);
    engine::GameObject* piece = world->CreateGameObject(source.name());
    // The vertices keep the source's mesh coordinates, so the piece takes over the source's
    // placement rather than one of its own.
    piece->transform().SetPositionAndRotation(source.transform().position(), source.transform().rotation());
    piece->transform().SetLocalScale(source.transform().localScale());
    GameObject = piece;

    const std::shared_ptr<engine::Mesh> mesh =
        ToMesh(sourceFilter && sourceFilter->mesh() ? sourceFilter->mesh()->name() : std::string());
    // The box grown while cutting also covers the origin, which would shift the centre that
    // DestroyMesh uses for the push.
    Bounds = mesh->bounds();

    auto* renderer = piece->AddComponent<engine::MeshRenderer>();
    if (sourceRenderer) renderer->SetSharedMaterials(sourceRenderer->sharedMaterials());
    piece->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    auto* collider = piece->AddComponent<engine::MeshCollider>();
    collider->sharedMesh = mesh;
    collider->convex = true;
    // A side that got no triangles has no hull to collide with; its collider waits switched off rather
    // than reporting a broken mesh.
    if (mesh->vertices.empty()) collider->SetEnabled(false);
    piece->AddComponent<engine::Rigidbody>();
    auto* again = piece->AddComponent<MeshDestroy>();
    // The piece can be shattered again through its own DestroyMesh; nothing here calls it, and the
    // cascade count is passed on undiminished.
    again->CutCascades = original.CutCascades;
    again->ExplodeForce = original.ExplodeForce;
}
