#pragma once
#include "engine/data/Json.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Object;
class Scene;

/// Writes live objects back in the file format: a scene's roots as a scene file, or one tree as a
/// template file. References become paths inside the written objects, assets their asset paths.
class SceneWriter {
  public:
    static Json WriteScene(const Scene& scene);
    static Json WriteObject(const GameObject& root);

  private:
    explicit SceneWriter(const std::vector<GameObject*>& roots);
    void Name(const GameObject& go, const std::string& path);
    Json Write(const GameObject& go);
    Json PathOf(Object* target) const;

    std::map<const GameObject*, std::string> m_Paths;
};

} // namespace engine
