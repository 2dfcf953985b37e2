/*
 * Turns the rendered parts of an intact object into loose physics shards under this copy. Fill
 * first bakes each part's mesh into the copy's space, then picks a shard count from the size of
 * its box and lets MeshShatter cut it. Every shard is moved onto its own centre and becomes a
 * child object at that place. The work needs a current World, and the copy must already stand
 * where the source stood.
 */
#include "game/Runner/Destroy/ShardCopy.h"

#include "game/Runner/Destroy/MeshShatter.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A scale near zero gives 0 instead of a huge or infinite factor: (2, 0.5, 0) becomes (0.5, 2, 0).
engine::Vector3 Inverted(engine::Vector3 s) {
    auto inv = [](float f) { return std::fabs(f) > 1e-6f ? 1.0f / f : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

/// The part's mesh in the copy's space: positions through both transforms; normals through the
/// inverse scales, so that they stay square to scaled faces.
std::shared_ptr<engine::Mesh> Baked(const engine::Mesh& mesh, const engine::Transform& part,
                                    const engine::Transform& copy, const std::string& name) {
    auto out = std::make_shared<engine::Mesh>();
    out->SetName(name);
    out->vertices.reserve(mesh.vertices.size());
    for (const engine::Vector3& v : mesh.vertices)
        out->vertices.push_back(copy.InverseTransformPoint(part.TransformPoint(v)));
    const engine::Vector3 partScale = Inverted(part.lossyScale());
    const engine::Vector3 copyScale = copy.lossyScale();
    out->normals.reserve(mesh.normals.size());
    for (const engine::Vector3& n : mesh.normals) {
        const engine::Vector3 world = part.TransformDirection(engine::Vector3::Scale(n, partScale));
        // Entering the copy's space divides positions by its scale, so normals are multiplied by
        // it. Scaling changes their length, hence the final normalizing.
        out->normals.push_back(engine::Vector3::Scale(copy.InverseTransformDirection(world), copyScale).Normalized());
    }
    out->uv = mesh.uv;
    out->SetSubMeshCount(mesh.subMeshCount());
    for (int i = 0; i < mesh.subMeshCount(); ++i)
        out->SetTriangles(mesh.GetTriangles(i), i);
    out->RecalculateBounds();
    return out;
}

} // namespace

void ShardCopy::Fields(engine::FieldVisitor& v) {
    BR_FIELD(v, pieceVolume);
    BR_FIELD(v, maxPiecesPerPart);
    BR_FIELD(v, seed);
}

int ShardCopy::Fill(const engine::GameObject& source) {
    engine::World* world = engine::World::Current();
    if (!world) return 0;
    int made = 0;
    int part = 0;
    // The shards come to life together once they are all in place.
    engine::World::AwakeBatch batch(*world);
    for (engine::MeshFilter* filter : source.GetComponentsInChildren<engine::MeshFilter>()) {
        const engine::MeshRenderer* renderer = filter->GetComponent<engine::MeshRenderer>();
        if (!filter->mesh() || !renderer) continue;
        const engine::GameObject& partObject = filter->gameObject();
        auto baked = Baked(*filter->mesh(), partObject.transform(), transform(), partObject.name());
        const engine::Vector3 size = baked->bounds().size();
        // The lower limit on each side keeps a flat part's volume above zero.
        const float volume = std::max(size.x, 1e-3f) * std::max(size.y, 1e-3f) * std::max(size.z, 1e-3f);
        // A 1 × 1 × 2 box with pieceVolume 0.45 gives 2 / 0.45 = 4.4, so 5 shards; a volume of 10
        // would give 23 and is held to maxPiecesPerPart. The inner limits prevent a division by
        // zero and keep the clamp's upper bound from falling below 1.
        const int wanted = std::clamp(static_cast<int>(std::ceil(volume / std::max(pieceVolume, 1e-4f))), 1,
                                      std::max(maxPiecesPerPart, 1));
        // Only parts that pass the test above use up a number. The sum is made in 64 bits so that
        // a large seed cannot overflow an int.
        const uint64_t partSeed = static_cast<uint64_t>(static_cast<int64_t>(seed) + part++);
        for (const std::shared_ptr<engine::Mesh>& shard : MeshShatter::Cut(*baked, wanted, partSeed)) {
            // Must be a copy taken before the bounds are recomputed. A vertex at x = 5 with centre
            // 4 moves to 1, and the child's local position of 4 puts it back at 5.
            const engine::Vector3 centre = shard->bounds().center;
            for (engine::Vector3& v : shard->vertices)
                v -= centre;
            shard->RecalculateBounds();
            shard->Touch();
            engine::GameObject* piece = world->CreateGameObject(shard->name());
            piece->SetLayer(gameObject().layer());
            piece->transform().SetParent(&transform(), false);
            piece->transform().SetLocalPosition(centre);
            piece->AddComponent<engine::MeshFilter>()->SetMesh(shard);
            piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(renderer->sharedMaterials());
            auto* collider = piece->AddComponent<engine::MeshCollider>();
            collider->sharedMesh = shard;
            collider->convex = true;
            piece->AddComponent<engine::Rigidbody>();
            // Counts shards really built, which may be fewer than wanted when Cut runs out of
            // pieces to split.
            ++made;
        }
    }
    return made;
}
