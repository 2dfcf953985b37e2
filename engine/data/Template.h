#pragma once
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/data/Json.h"

#include <memory>
#include <string>

namespace engine {

/// A stored object tree (a template file) that Instantiate builds copies of.
class Template : public Object {
  public:
    Template(std::string path, Json root);
    ~Template() override;

    /// Asset path relative to the content root ("templates/Ball.json").
    const std::string& path() const { return m_Path; }
    const Json& root() const { return *m_Root; }
    /// The root's stored placement, used when it is instantiated without one.
    Vector3 position() const { return m_Position; }
    Quaternion rotation() const { return m_Rotation; }
    Vector3 scale() const { return m_Scale; }

  private:
    std::string m_Path;
    // Behind a pointer, so that this header (included by every component holding a template) does
    // not pull in the JSON library.
    std::unique_ptr<Json> m_Root;
    Vector3 m_Position;
    Quaternion m_Rotation;
    Vector3 m_Scale = Vector3::One();
};

} // namespace engine
