#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

/// A loaded scene: it owns its objects. Handles to it go invalid once it is unloaded.
class Scene {
  public:
    Scene(World& world, int handle, std::string name, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_Name; }
    const std::string& path() const { return m_Path; }
    int handle() const { return m_Handle; }
    bool isLoaded() const { return m_Loaded; }
    /// Root objects in their order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return m_Roots; }
    int rootCount() const { return static_cast<int>(m_Roots.size()); }
    /// Every object of the scene, roots and children, in creation order.
    std::vector<GameObject*> AllObjects() const;
    size_t objectCount() const { return m_Objects.size(); }

  private:
    friend class World;
    World& m_World;
    int m_Handle;
    std::string m_Name;
    std::string m_Path;
    bool m_Loaded = true;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<GameObject*> m_Roots;
    /// Destroyed or moved objects leave empty slots until the end of the frame.
    bool m_HasHoles = false;
};

/// An identifier of a loaded scene: compares equal for the same scene and knows whether it is still loaded.
class SceneHandle {
  public:
    SceneHandle() = default;
    explicit SceneHandle(int id) : m_Id(id) {}
    bool IsValid() const;
    Scene* Get() const;
    int id() const { return m_Id; }
    std::string name() const;
    bool operator==(const SceneHandle&) const = default;

  private:
    int m_Id = 0;
};

} // namespace engine
