/*
 * Reads and checks a list of layer pairs and turns each into an ignore entry in a collision
 * matrix. Check only reports layers out of range; ApplyTo passes every entry on and leaves
 * refusing to SetIgnore.
 */
#include "engine/physics/LayerCollisionSettings.h"

#include "engine/data/DataReport.h"
#include "engine/data/FieldName.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/LayerCollisionMatrix.h"

#include <string>

namespace engine {

void LayerCollisionSettings::LayerPair::Fields(FieldVisitor& v) {
    BR_FIELD(v, a);
    BR_FIELD(v, b);
}

void LayerCollisionSettings::Fields(FieldVisitor& v) { BR_FIELD(v, ignore); }

void LayerCollisionSettings::Check(DataReport& report) {
    auto inRange = [](int layer) { return layer >= 0 && layer <= 31; };
    for (size_t i = 0; i < ignore.size(); ++i) {
        const LayerPair& p = ignore[i];
        if (!inRange(p.a) || !inRange(p.b))
            report.Error(DataReport::Index("ignore", i),
                         "layers must be 0..31, got " + std::to_string(p.a) + " and " + std::to_string(p.b));
    }
}

void LayerCollisionSettings::ApplyTo(LayerCollisionMatrix& matrix) const {
    // Only adds ignores: a pair missing from the list keeps whatever state the matrix already has.
    for (const LayerPair& p : ignore)
        matrix.SetIgnore(p.a, p.b, true);
}

} // namespace engine
