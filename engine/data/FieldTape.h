#pragma once
#include "engine/data/FieldVisitor.h"

#include <functional>

namespace engine {

class Object;

/// Copies every scene field from one object to another of the same type through their Fields walks
/// (used to clone live objects). References go through `remap`, so a copied tree points at its own
/// copies; references to objects outside the tree stay as they were.
class FieldTape {
  public:
    using Remap = std::function<Object*(Object*)>;
    static void Copy(const std::function<void(FieldVisitor&)>& from, const std::function<void(FieldVisitor&)>& to,
                     const Remap& remap);
};

} // namespace engine
