/*
 * Cuts a mesh into at most the requested number of pieces and packs them as a template for a
 * broken copy. Cut keeps a growing list of parts and splits the largest with a random plane until
 * the count is reached or nothing more can be split. AddBrokenCopy runs Cut, registers the
 * resulting meshes by path and hands the same paths to BrokenCopyJson. The random draws come from
 * a generator seeded on each call, so their number and order decide the shapes.
 */
#include "game/Runner/Destroy/MeshShatter.h"

#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Template.h"
#include "engine/render/Mesh.h"
#include "game/Runner/Destroy/MeshDestroy.h"
#include "game/Runner/Destroy/PartMesh.h"

#include <algorithm>

using engine::Vector3;
using Part = MeshDestroy::PartMesh;

namespace {

/// Draws for one piece before it counts as uncuttable (flat, or too thin for a plane to split).
constexpr int k_Attempts = 16;

/// The box of the part's own vertices (the cutter's box also holds the origin).
engine::Bounds OwnBox(const Part& part) {
    engine::Bounds box;
    if (part.Vertices.empty()) return box;
    Vector3 min = part.Vertices.front(), max = min;
    for (const Vector3& v : part.Vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    box.SetMinMax(min, max);
    return box;
}

// A flat 2 × 3 × 0 box gives 2 · 3 · 0.0001 = 0.0006 and so ranks above a flat 1 × 1 one.
float Volume(const engine::Bounds& box) {
    const Vector3 s = box.size();
    // Flat boxes still rank by area, so a flat model can be cut too.
    return std::max(s.x, 1e-4f) * std::max(s.y, 1e-4f) * std::max(s.z, 1e-4f);
}

// One real triangle is enough. The cross product is twice the triangle's area, so the limit of
// 1e-12 on its square means an area above 5e-7; slivers and empty parts fail.
bool HasArea(const Part& part) {
    for (const auto& list : part.Triangles)
        for (size_t j = 0; j + 2 < list.size(); j += 3) {
            const Vector3 a = part.Vertices[static_cast<size_t>(list[j])];
            const Vector3 b = part.Vertices[static_cast<size_t>(list[j + 1])];
            const Vector3 c = part.Vertices[static_cast<size_t>(list[j + 2])];
            if (Vector3::Cross(b - a, c - a).SqrMagnitude() > 1e-12f) return true;
        }
    return false;
}

} // namespace

std::vector<std::shared_ptr<engine::Mesh>> MeshShatter::Cut(const engine::Mesh& model, int pieces, uint64_t seed) {
    const std::string what = "MeshShatter: model '" + model.name() + "'";
    Part whole = Part::FromMesh(model);
    // Procedural models may come without normals or texture coordinates; the pieces then carry zeros.
    if (whole.Normals.empty()) whole.Normals.assign(whole.Vertices.size(), Vector3());
    if (whole.UV.empty()) whole.UV.assign(whole.Vertices.size(), engine::Vector2());
    // Must follow the zero fill above, which only helps arrays that are wholly empty. An array of
    // the wrong length reaches this test as it is and ends the cut.
    if (const std::string problem = whole.Problem(); !problem.empty()) {
        engine::Log::Error(what + " cannot be cut: " + problem);
        return {};
    }
    if (pieces > k_MaxPieces) {
        engine::Log::Error(what + ": " + std::to_string(pieces) + " pieces is more than " +
                           std::to_string(k_MaxPieces) + "; making " + std::to_string(k_MaxPieces));
        pieces = k_MaxPieces;
    }
    // Zero or a negative count becomes 1: the loop below is then skipped and the model comes back
    // as one uncut piece.
    pieces = std::max(pieces, 1);

    engine::RandomSource random(seed);
    MeshDestroy cutter;
    std::vector<Part> parts;
    std::vector<bool> uncuttable;
    parts.push_back(std::move(whole));
    // Reads the stored part, since `whole` has been moved from. From here on uncuttable[i] belongs
    // to parts[i], and the two vectors must grow together.
    uncuttable.push_back(!HasArea(parts.front()));

    // Each pass either adds one part or marks one as uncuttable, so the loop always ends.
    while (static_cast<int>(parts.size()) < pieces) {
        // The biggest piece that can still be cut goes next, so the pieces come out of similar sizes.
        int next = -1;
        float biggest = -1.0f;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (uncuttable[i]) continue;
            const float volume = Volume(OwnBox(parts[i]));
            if (volume > biggest) {
                biggest = volume;
                next = static_cast<int>(i);
            }
        }
        // Every part is marked. The ones made so far are still returned, so a model without area
        // asked for 4 pieces logs 1 of 4 and yields one mesh.
        if (next < 0) {
            engine::Log::Error(what + ": only " + std::to_string(parts.size()) + " of " + std::to_string(pieces) +
                               " pieces could be cut");
            break;
        }
        const size_t index = static_cast<size_t>(next);
        const engine::Bounds box = OwnBox(parts[index]);
        bool done = false;
        for (int attempt = 0; attempt < k_Attempts && !done; ++attempt) {
            const Vector3 direction = random.OnUnitSphere();
            // For a box from 0 to 4 on an axis, the centre is 2 and the extent 2, so the plane's
            // point falls between 1 and 3.
            const Vector3 min = box.center - box.extents * 0.5f, max = box.center + box.extents * 0.5f;
            // Braces fix the order of the draws as x, y, z; as arguments in parentheses their
            // order would be unspecified, and the same seed could give other pieces.
            const Vector3 point{random.Range(min.x, max.x), random.Range(min.y, max.y), random.Range(min.z, max.z)};
            const Plane plane(direction, point);
            // Both sides are built from the same untouched part, so parts[index] may be replaced
            // only after the second call.
            Part left = cutter.GenerateMesh(parts[index], plane, true);
            Part right = cutter.GenerateMesh(parts[index], plane, false);
            if (!HasArea(left) || !HasArea(right)) continue;
            // One half takes over the old slot, whose flag is already false, and the other goes to
            // the end with a flag of its own.
            parts[index] = std::move(left);
            parts.push_back(std::move(right));
            uncuttable.push_back(false);
            done = true;
        }
        // The mark is final, but the piece stays in the result.
        if (!done) uncuttable[index] = true;
    }

    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    meshes.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        meshes.push_back(parts[i].ToMesh(model.name() + " " + std::to_string(i)));
    return meshes;
}

// The children carry no position because the vertices already hold the model's coordinates. Filter
// and collider share one mesh path.
engine::Json MeshShatter::BrokenCopyJson(const std::string& name, const std::vector<std::string>& meshPaths,
                                         const std::vector<std::string>& materialPaths) {
    engine::Json children = engine::Json::array();
    for (size_t i = 0; i < meshPaths.size(); ++i) {
        children.push_back({
            {"name", name + " " + std::to_string(i)},
            {"components", engine::Json::array({
                               {{"type", "MeshFilter"}, {"sharedMesh", meshPaths[i]}},
                               {{"type", "MeshRenderer"}, {"materials", materialPaths}},
                               {{"type", "MeshCollider"}, {"sharedMesh", meshPaths[i]}, {"convex", true}},
                               {{"type", "Rigidbody"}},
                           })},
        });
    }
    return {{"name", name}, {"children", children}};
}

std::shared_ptr<engine::Template> MeshShatter::AddBrokenCopy(engine::AssetRegistry& registry,
                                                             const std::string& templatePath,
                                                             const std::string& meshFolder, const engine::Mesh& model,
                                                             int pieces, uint64_t seed,
                                                             const std::vector<std::string>& materialPaths) {
    const std::vector<std::shared_ptr<engine::Mesh>> meshes = Cut(model, pieces, seed);
    // Leaves before anything is registered, so a failed cut adds neither meshes nor a template.
    if (meshes.empty()) return nullptr;
    std::vector<std::string> paths;
    for (size_t i = 0; i < meshes.size(); ++i) {
        paths.push_back(meshFolder + "/" + std::to_string(i));
        registry.Add(paths.back(), meshes[i]);
    }
    // A model "Crate" gives the root "Crate Broken" with children "Crate Broken 0", "Crate Broken
    // 1" and so on, while the meshes themselves are named "Crate 0", "Crate 1".
    std::string name = model.name().empty() ? std::string("Broken") : model.name() + " Broken";
    auto broken = std::make_shared<engine::Template>(templatePath, BrokenCopyJson(name, paths, materialPaths));
    registry.Add(templatePath, broken);
    return broken;
}
