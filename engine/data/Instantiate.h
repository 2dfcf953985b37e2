#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <memory>

namespace engine {

class GameObject;
class Template;
class Transform;

// Copies of templates and of live objects. Each returns the new root (null, with the reason on the
// error log, when the template's data is bad). The whole tree is built, and its inner references
// bound to the copies, before any of its components is awoken.

/// At the template's stored placement, as a root of the active scene.
GameObject* Instantiate(const Template& original);
/// At the given world position and rotation, under `parent` when one is given.
GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Under `parent`, keeping the stored placement as the local one (or as the world one when asked).
GameObject* Instantiate(const Template& original, Transform* parent, bool inWorldSpace = false);

GameObject* Instantiate(const std::shared_ptr<Template>& original);
GameObject* Instantiate(const std::shared_ptr<Template>& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& original, Transform* parent, bool inWorldSpace = false);

GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent, bool inWorldSpace = false);

} // namespace engine
