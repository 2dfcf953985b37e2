#pragma once
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;
class Transform;
class World;

/// Copies a live object tree: objects, transforms, registered components and their scene fields.
/// References inside the tree point at the copies. Hold a World::AwakeBatch around Clone().
class ObjectCloner {
  public:
    explicit ObjectCloner(World& world) : m_World(world) {}
    GameObject* Clone(const GameObject& original, Transform* parent, Scene& scene);

  private:
    GameObject* CopyTree(const GameObject& src, Transform* parent, Scene& scene);
    Object* Remap(Object* o) const;

    World& m_World;
    std::map<const Object*, Object*> m_Map;
    std::vector<std::pair<Component*, Component*>> m_Pairs;
};

} // namespace engine
