#pragma once
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/data/JsonFile.h"

#include <string>

namespace engine {

/// A stored object tree (a template file) that Instantiate builds copies of.
class Template : public Object {
  public:
    Template(std::string path, Json root);

    /// Asset path relative to the content root ("templates/Ball.json").
    const std::string& path() const { return m_Path; }
    const Json& root() const { return m_Root; }
    /// The root's stored placement, used when it is instantiated without one.
    Vector3 position() const { return m_Position; }
    Quaternion rotation() const { return m_Rotation; }
    Vector3 scale() const { return m_Scale; }

  private:
    std::string m_Path;
    Json m_Root;
    Vector3 m_Position;
    Quaternion m_Rotation;
    Vector3 m_Scale = Vector3::One();
};

} // namespace engine
