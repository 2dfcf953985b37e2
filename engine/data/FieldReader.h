#pragma once
#include "engine/data/DataReport.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/JsonFile.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// A reference read from data, bound once every object of its file exists.
struct PendingReference {
    ReferenceSlot slot;
    Json value;
    std::string jsonPath;
};

/// An event's calls read from data, bound like references.
struct PendingEvent {
    PersistentEvent* event = nullptr;
    Json value;
    std::string jsonPath;
};

/// Sets fields from a JSON object. Only members present in the JSON change a field; missing ones keep
/// their current value. Problems go to the report with their JSON path.
class FieldReader : public FieldVisitor {
  public:
    /// Longest list a file may give a field (the engine allocates per element).
    static constexpr size_t k_MaxListLength = 10000;
    /// Longest string a file may give a field (texts are laid out per character).
    static constexpr size_t k_MaxStringBytes = 4096;

    using AssetResolver =
        std::function<std::shared_ptr<Object>(const std::string& assetPath, const std::string& jsonPath)>;

    struct Options {
        /// Scene data treats an unknown member as an error; plain records ignore it.
        bool unknownIsError = true;
        /// Stored records whose every member must be there report a missing one.
        bool missingIsError = false;
        /// Members that belong to the surrounding format (a component's "type" and "enabled").
        std::set<std::string> reserved;
        /// Null: asset fields are refused.
        AssetResolver assets;
        /// Object references and events are only meaningful in scene and template files.
        bool referencesAllowed = true;
    };

    FieldReader(const Json& object, std::string jsonPath, DataReport& report, Options options);

    /// Reports members the walk did not ask for. Call once after the Fields walk.
    void Finish();

    std::vector<PendingReference>& references() { return m_References; }
    std::vector<PendingEvent>& events() { return m_Events; }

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
    void Bounded(const char* name, int& v, int lo, int hi) override;
    void Bounded(const char* name, float& v, float lo, float hi) override;
    void Bounded(const char* name, Vector3& v, float lo, float hi) override;
    void Record(const char* name, const std::function<void(FieldVisitor&)>& fields) override;
    void Event(const char* name, PersistentEvent& ev) override;

    /// Parsers shared with the object loader; false (and a report line) when the value does not fit.
    static bool ReadFloat(const Json& j, const std::string& path, DataReport& report, float& out);
    static bool ReadFloats(const Json& j, const std::string& path, DataReport& report, float* out, size_t n);
    static bool ReadInt(const Json& j, const std::string& path, DataReport& report, int& out);
    static bool ReadColor(const Json& j, const std::string& path, DataReport& report, Color& out);
    static std::string TypeOf(const Json& j);

  private:
    struct Frame {
        const Json* value;
        std::string path;
        std::set<std::string> seen;
    };
    /// The JSON value for a field, or null when the member is absent.
    const Json* Take(const char* name, std::string& path);
    void CheckUnknown(const Frame& f);

    DataReport& m_Report;
    Options m_Options;
    std::vector<Frame> m_Stack;
    std::vector<PendingReference> m_References;
    std::vector<PendingEvent> m_Events;
};

} // namespace engine
