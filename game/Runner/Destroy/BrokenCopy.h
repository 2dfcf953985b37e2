#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

/// Helpers shared by the breaking classes: the colour rule and the pieces of a broken copy.
struct BrokenCopy {
    /// The colour of the runner on `bodyObject` (an opponent's body colour, else opaque black).
    static engine::Color EnemyColour(const engine::GameObject* bodyObject);
    /// Writes the colour into every material of every renderer of the copy, unless it is opaque black.
    static void ApplyColour(engine::GameObject& copy, engine::Color colour);
    /// Cuts the source's parts into the copy when the copy is made of shards (its root has a ShardCopy);
    /// other copies bring their pieces with them.
    static void CutFrom(engine::GameObject& copy, const engine::GameObject& source);
    /// The rigid bodies of the copy and its children.
    static std::vector<engine::Ref<engine::Rigidbody>> Pieces(engine::GameObject& copy);
};
