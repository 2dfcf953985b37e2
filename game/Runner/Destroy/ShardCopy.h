#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Makes a broken copy out of the object it replaces: every rendered part of the source (a MeshFilter
/// beside a MeshRenderer, the source's own object or below it) is cut by the mesh cutter into shards,
/// each a child of this copy with its own mesh, the part's materials, a convex collider and a body. The
/// cuts use fixed seeds, so an object always breaks the same way and the game's random draws are not
/// touched. Sits on the root of a broken-copy template; the breaking classes call Fill right after
/// instantiating the copy.
class ShardCopy : public engine::Component {
  public:
    BR_COMPONENT(ShardCopy)
    void Fields(engine::FieldVisitor& v) override;

    /// World units cubed per shard: a part breaks into ceil(volume of its box / pieceVolume) shards.
    float pieceVolume = 0.45f;
    /// The most shards one part breaks into.
    int maxPiecesPerPart = 8;
    /// Part i of the source is cut with seed + i.
    int seed = 1;

    /// Adds the shards of the source's parts as children, placed where the parts are in the world (the
    /// copy stands where the source stood). Each shard's origin is the middle of its box, so it tumbles
    /// about itself. Returns the number of shards made.
    int Fill(const engine::GameObject& source);
};
