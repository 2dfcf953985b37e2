/*
 * Makes copies of templates and of live objects. Build handles templates through SceneBuilder,
 * Copy handles live objects through ObjectCloner, and the public overloads forward to them with a
 * choice of placement. Both need a current World, pick the scene through TargetScene and hold a
 * World::AwakeBatch while the tree is built and placed.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/ObjectCloner.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/Template.h"

namespace engine {

namespace {
// The parent's scene comes first, so the copy is built in the scene of the tree it will hang
// under. A new scene is made only when there is neither a parent nor an active scene.
Scene* TargetScene(World& w, Transform* parent) {
    if (parent) return parent->gameObject().scene();
    if (Scene* s = w.activeScene()) return s;
    return &w.CreateScene("Untitled");
}

GameObject* Build(const Template& t, Transform* parent, const Vector3* position = nullptr,
                  const Quaternion* rotation = nullptr) {
    World* w = World::Current();
    if (!w) {
        Log::Error("Instantiate '" + t.path() + "': there is no world");
        return nullptr;
    }
    // Declared before the builder, so it is still open during the build and a rollback, and ends
    // as the function returns.
    World::AwakeBatch batch(*w);
    SceneBuilder builder(*w, *TargetScene(*w, parent));
    DataReport report(t.path().empty() ? "(template)" : t.path());
    GameObject* root = builder.BuildTemplate(t, parent, report);
    if (!root) builder.Rollback();
    // Placed before the batch ends, so the copy's components wake up where they were put.
    else if (position && rotation)
        root->transform().SetPositionAndRotation(*position, *rotation);
    return root;
}

// Clones without a parent, then picks one of three placements. Take an unrotated, unscaled
// original at local x 1 under a parent at x 10. Under a new parent at x 5, `inWorldSpace` false
// puts the copy at world x 6 and true at x 11; with no parent it is also x 11.
GameObject* Copy(const GameObject& original, Transform* parent, bool place, Vector3 position, Quaternion rotation,
                 bool inWorldSpace) {
    World* w = World::Current();
    if (!w) return nullptr;
    World::AwakeBatch batch(*w);
    ObjectCloner cloner(*w);
    GameObject* copy = cloner.Clone(original, nullptr, *TargetScene(*w, parent));
    Transform& t = copy->transform();
    if (place) {
        t.SetPositionAndRotation(position, rotation);
        // The world placement is set first and kept across the reparenting, so the given position
        // is not read as local to the parent.
        if (parent) t.SetParent(parent, true);
    } else if (parent && !inWorldSpace) {
        t.SetParent(parent, false); // the copy keeps the original's local placement
    } else {
        t.SetPositionAndRotation(original.transform().position(), original.transform().rotation());
        if (parent) t.SetParent(parent, true);
    }
    return copy;
}
} // namespace

GameObject* Instantiate(const Template& original) { return Build(original, nullptr); }

GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Build(original, parent, &position, &rotation);
}

GameObject* Instantiate(const Template& original, Transform* parent, bool inWorldSpace) {
    GameObject* go = Build(original, parent);
    // Build left the stored numbers as a local placement; this applies the same numbers as a world
    // one. Without a parent the two agree.
    if (go && parent && inWorldSpace) go->transform().SetPositionAndRotation(original.position(), original.rotation());
    return go;
}

namespace {
bool Present(const std::shared_ptr<Template>& t) {
    if (!t) Log::Error("Instantiate: the template to copy is not set");
    return t != nullptr;
}
} // namespace

GameObject* Instantiate(const std::shared_ptr<Template>& original) {
    // Tested before the dereference: a null pointer gives an error line and a null result.
    return Present(original) ? Instantiate(*original) : nullptr;
}
GameObject* Instantiate(const std::shared_ptr<Template>& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return Present(original) ? Instantiate(*original, position, rotation, parent) : nullptr;
}
GameObject* Instantiate(const std::shared_ptr<Template>& original, Transform* parent, bool inWorldSpace) {
    return Present(original) ? Instantiate(*original, parent, inWorldSpace) : nullptr;
}

// The empty position and rotation are not read while `place` is false.
GameObject* Instantiate(const GameObject& original) { return Copy(original, nullptr, false, {}, {}, true); }
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Copy(original, parent, true, position, rotation, true);
}
GameObject* Instantiate(const GameObject& original, Transform* parent, bool inWorldSpace) {
    return Copy(original, parent, false, {}, {}, inWorldSpace);
}

} // namespace engine
