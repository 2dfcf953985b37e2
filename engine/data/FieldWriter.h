#pragma once
#include "engine/data/FieldVisitor.h"
#include "engine/data/JsonFile.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Writes fields into a JSON object, in the order the walk lists them.
class FieldWriter : public FieldVisitor {
  public:
    /// Turns a referenced object into its path in the written file (null when it cannot be named).
    using ReferenceNamer = std::function<Json(Object*)>;
    /// Turns an asset into its path (null when it has none).
    using AssetNamer = std::function<Json(const std::shared_ptr<Object>&)>;

    /// `what` names the written thing in error messages (non-finite numbers are never written).
    FieldWriter(Json& out, std::string what, ReferenceNamer references = {}, AssetNamer assets = {});

    /// The shortest decimal that reads back as the same float, as a JSON number (0.2f is written 0.2).
    static Json Number(float f);
    static Json Array(const float* v, size_t n);

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vector2& v) override;
    void Value(const char* name, Vector3& v) override;
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override;
    void EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names) override;
    void Reference(const char* name, ReferenceSlot& slot) override;
    void Asset(const char* name, AssetSlot& slot) override;
    void List(const char* name, ListSlot& slot) override;
    void Record(const char* name, const std::function<void(FieldVisitor&)>& fields) override;
    void Event(const char* name, PersistentEvent& ev) override;

  private:
    void Put(const char* name, Json value);
    /// False (and an error line) when a value is NaN or infinite; such a member is left out so that
    /// reading it back keeps the default.
    bool Finite(const char* name, const float* v, size_t n);

    std::vector<Json*> m_Stack;
    std::string m_What;
    ReferenceNamer m_References;
    AssetNamer m_Assets;
};

} // namespace engine
