#pragma once
#include "engine/data/FieldVisitor.h"

#include <string>

namespace fuzz_support {

/// A nested member of the records the fuzz targets read: a results row's text, whole number and float.
struct RecordEntry {
    std::string Name;
    int Position = -1;
    float Time = -1.0f;
    void Fields(engine::FieldVisitor& v) {
        BR_FIELD(v, Name);
        BR_FIELD(v, Position);
        BR_FIELD(v, Time);
    }
};

} // namespace fuzz_support
