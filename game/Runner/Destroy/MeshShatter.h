#pragma once
#include "engine/data/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AssetRegistry;
class Mesh;
class Template;
} // namespace engine

/// Makes the pieces of broken copies from intact models: the cutter's planes and caps with a fixed seed,
/// so the same model always breaks the same way. Every piece stays where it was in the model (its
/// vertices keep the model's coordinates), so a broken copy put where the intact object stood looks
/// like it until the pieces fly.
class MeshShatter {
  public:
    /// Cuts `model` into `pieces` closed pieces named "<model name> <i>". The largest piece is cut next,
    /// through the middle half of its box, until there are enough; a cut that would leave a side empty is
    /// drawn again. Fewer pieces come back (with an error-log line) when the model has nothing left to
    /// cut; none when the model's arrays do not match.
    static std::vector<std::shared_ptr<engine::Mesh>> Cut(const engine::Mesh& model, int pieces, uint64_t seed);

    /// The root object of a broken-copy template: one child "<name> <i>" per piece mesh path, each with
    /// a MeshFilter, a MeshRenderer with `materialPaths`, a convex MeshCollider and a Rigidbody.
    static engine::Json BrokenCopyJson(const std::string& name, const std::vector<std::string>& meshPaths,
                                       const std::vector<std::string>& materialPaths);

    /// Cuts the model, adds the pieces to the registry as "<meshFolder>/<i>" and a broken-copy template
    /// built from them as `templatePath`. Null when nothing could be cut.
    static std::shared_ptr<engine::Template>
    AddBrokenCopy(engine::AssetRegistry& registry, const std::string& templatePath, const std::string& meshFolder,
                  const engine::Mesh& model, int pieces, uint64_t seed, const std::vector<std::string>& materialPaths);

    /// Larger counts are clamped to this: a broken copy of thousands of bodies would stall the game.
    static constexpr int k_MaxPieces = 256;
};
