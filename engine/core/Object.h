#pragma once
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
/// Shared by an object and every Ref to it; cleared when the object dies.
struct Anchor {
    Object* target = nullptr;
};
} // namespace detail

/// Base of everything a Ref can point at: game objects, components and assets.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }
    int GetInstanceID() const { return m_InstanceId; }

    const std::shared_ptr<detail::Anchor>& anchor() const { return m_Anchor; }

    /// Destroy at the end of the frame (game objects and components; assets ignore it).
    static void Destroy(Object* obj);
    /// Destroy at once.
    static void DestroyImmediate(Object* obj);

  protected:
    /// Empties every Ref to this object before the object goes away.
    void Detach() { m_Anchor->target = nullptr; }

  private:
    std::string m_Name;
    int m_InstanceId;
    std::shared_ptr<detail::Anchor> m_Anchor;
};

} // namespace engine
