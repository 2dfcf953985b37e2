#pragma once
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class DataReport;
class FieldVisitor;
class LayerCollisionMatrix;

/// The project's layer collision matrix as a data asset (`content/physics/LayerCollisions.json`,
/// {"type": "LayerCollisionSettings"}): the pairs of layers that never collide or trigger. Every layer
/// pair not listed collides. The physics world applies it once, when it comes up in a world that has
/// content; code may still change the matrix afterwards (Physics::IgnoreLayerCollision).
class LayerCollisionSettings : public Object {
  public:
    /// Where the settings live, relative to the content root.
    static constexpr const char* k_Path = "physics/LayerCollisions.json";

    struct LayerPair {
        int a = 0;
        int b = 0;
        void Fields(FieldVisitor& v);
    };

    std::vector<LayerPair> ignore;

    void Fields(FieldVisitor& v);
    /// Refuses layers outside 0..31, naming the entry.
    void Check(DataReport& report);
    void ApplyTo(LayerCollisionMatrix& matrix) const;
};

} // namespace engine
