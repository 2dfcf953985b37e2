#pragma once
#include "engine/core/Ref.h"
#include "engine/data/DataReport.h"
#include "engine/data/FieldReader.h"
#include "engine/data/JsonFile.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Template;
class Transform;
class World;

/// Builds objects from scene and template data into a scene. Callers hold a World::AwakeBatch around
/// the build, so nothing comes to life before the whole tree and its references are in place, and
/// call Rollback() when a report has errors, so a refused file leaves nothing behind.
class SceneBuilder {
  public:
    static constexpr int k_MaxObjectDepth = 64;
    /// Templates that nest copies of each other multiply; a build stops at this many objects.
    static constexpr int k_MaxObjects = 20000;

    SceneBuilder(World& world, Scene& scene);

    /// Builds a scene file's "objects" as root objects of the scene; false when the report has errors.
    bool BuildScene(const Json& file, DataReport& report);
    /// Builds one copy of a template under `parent` (or as a root); null when it has errors.
    GameObject* BuildTemplate(const Template& t, Transform* parent, DataReport& report);
    /// Destroys everything this builder made.
    void Rollback();

  private:
    struct Scope {
        DataReport& report;
        std::vector<GameObject*> roots;
        std::vector<PendingReference> references;
        std::vector<PendingEvent> events;
    };

    GameObject* BuildObject(const Json& j, const std::string& path, Transform* parent, Scope& scope, int depth);
    GameObject* BuildInstance(const Json& j, const std::string& path, Transform* parent, Scope& scope, int depth);
    GameObject* Expand(const Template& t, Transform* parent, DataReport& outer, const std::string& path, int depth);
    GameObject* NewObject(const std::string& name, Transform* parent);
    /// name, tag, layer, active and the transform; only the keys present change anything.
    void ApplyProperties(GameObject& go, const Json& j, const std::string& path, Scope& scope);
    void ApplyTransform(GameObject& go, const Json& t, const std::string& path, const char* key, Scope& scope);
    void AddComponents(GameObject& go, const Json& list, const std::string& path, Scope& scope);
    void AddChildren(GameObject& go, const Json& list, const std::string& path, Scope& scope, int depth);
    void ApplyOverrides(GameObject& root, const Json& overrides, const std::string& path, Scope& scope);
    void ReadFields(Object& target, const std::function<void(FieldVisitor&)>& walk, const Json& j,
                    const std::string& path, std::set<std::string> reserved, Scope& scope);
    void Bind(Scope& scope);
    /// The object a path names among the scope's roots; null (and a report line) when none or two do.
    GameObject* Resolve(const Scope& scope, const std::string& refPath, const std::string& jsonPath);
    Object* ResolveTarget(const Scope& scope, const Json& value, const std::string& jsonPath, const char* pathKey);

    World& m_World;
    Scene& m_Scene;
    std::vector<Ref<GameObject>> m_Made;
    std::vector<std::string> m_TemplateStack;
    int m_ObjectCount = 0;
};

} // namespace engine
