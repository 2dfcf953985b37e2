/*
 * Lists a scene's objects and resolves scene handles. A SceneHandle stores only an id and asks the
 * current world for the scene on each call, so without a current world it is invalid.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(World& world, int handle, std::string name, std::string path)
    : m_World(world), m_Handle(handle), m_Name(std::move(name)), m_Path(std::move(path)) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_Objects.size());
    // Slots can be empty, so the result may be shorter than objectCount().
    for (auto& o : m_Objects)
        if (o) out.push_back(o.get());
    return out;
}

bool SceneHandle::IsValid() const { return Get() != nullptr; }

Scene* SceneHandle::Get() const {
    World* w = World::Current();
    return (w && m_Id != 0) ? w->FindScene(m_Id) : nullptr;
}

std::string SceneHandle::name() const {
    Scene* s = Get();
    return s ? s->name() : std::string();
}

} // namespace engine
