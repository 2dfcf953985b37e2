/*
 * Builds small scenes in code for the render tests: meshes made of quads, objects that carry them,
 * and a renderer with a fixed set of particles. Box and Plane collect their faces through AddQuad,
 * then set the triangles and recalculate the bounds, in that order, because both steps need the
 * finished vertices. AddMeshObject puts such a mesh into a world with a material of its own.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace render_test {

using namespace engine;

/// Adds a quad (two triangles) whose front faces `normal`, to sub-mesh 0.
inline void AddQuad(Mesh& m, std::vector<uint32_t>& tris, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    // Taken before the four vertices are added, so the indices stay right when the mesh already
    // holds quads: the second face of a box starts at 4.
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vector3 p : {a, b, c, d}) {
        m.vertices.push_back(p);
        m.normals.push_back(normal);
        m.uv.push_back({0, 0});
    }
    // Wind so that the mesh's own normal rule agrees with the wanted facing.
    bool flip = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0;
    // In Plane, b - a is (2h, 0, 0) and c - a is (2h, 0, 2h); their cross product points down the
    // y axis, against the wanted up, so the quad is wound a, c, b and a, d, c instead.
    if (flip)
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

/// An axis-aligned box centred on the origin.
inline std::shared_ptr<Mesh> Box(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            // This relies on a default Vector3 being zero, as only one component of n, u and v is
            // set.
            Vector3 n;
            n[axis] = s;
            Vector3 u, v;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // The centre of the face; uu and vv reach from it to the edges. For size (2, 1, 4),
            // axis 0 and s = -1 it is (-1, 0, 0), with uu (0, 0.5, 0) and vv (0, 0, 2).
            Vector3 c = Vector3::Scale(n, h);
            Vector3 uu = Vector3::Scale(u, h), vv = Vector3::Scale(v, h);
            AddQuad(*m, tris, c - uu - vv, c + uu - vv, c + uu + vv, c - uu + vv, n);
        }
    // Six faces give 24 vertices and 36 indices; corners are not shared, so each face keeps its
    // own flat normal.
    m->SetTriangles(tris, 0);
    m->RecalculateBounds();
    return m;
}

/// A flat square facing up, centred on the origin.
inline std::shared_ptr<Mesh> Plane(float size) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    float h = size * 0.5f;
    AddQuad(*m, tris, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, Vector3::Up());
    m->SetTriangles(tris, 0);
    m->RecalculateBounds();
    return m;
}

// A null mesh is accepted and gives a renderer with nothing to draw. The object belongs to the
// world, so the returned pointer is good only until the object is destroyed.
inline MeshRenderer* AddMeshObject(World& world, const char* name, std::shared_ptr<Mesh> mesh, Color color,
                                   Vector3 position) {
    GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(position);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>(color));
    return r;
}

/// A renderer that submits fixed particles (stands in for a particle system).
class FixedParticles : public Renderer {
  public:
    std::vector<BillboardParticle> particles;
    bool additive = false;
    // A fixed box around the object that does not grow with the particles; ones placed far from
    // the object lie outside it.
    Bounds bounds() const override { return Bounds(transform().position(), Vector3(4, 4, 4)); }
    void Submit(RenderQueue& q) override { q.AddParticles(particles, MaterialFor(0), additive); }
};

} // namespace render_test
