#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace RizevOderer::Core {

/// The single-instance hand-over of the race's managers, done in their Awake: `self` takes `slot` unless a
/// live other instance holds it, in which case `self`'s object is destroyed and false comes back. One that
/// is being destroyed gives way, so a level rebuilt within one frame gets a live one.
template <class T> bool ClaimInstance(engine::Ref<T>& slot, T* self) {
    if (slot && slot.Get() != self && !slot->destroyPendingInHierarchy()) {
        engine::Object::Destroy(&self->gameObject());
        return false;
    }
    slot = self;
    return true;
}

} // namespace RizevOderer::Core
