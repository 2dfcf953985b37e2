#pragma once
#include "engine/data/FieldVisitor.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Plain records (public fields listed by `void Fields(FieldVisitor&)` in declaration order) as
/// compact JSON text: {"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25}.
class JsonRecord {
  public:
    using Walk = std::function<void(FieldVisitor&)>;

    /// Floats in their shortest round-trip form; NaN and infinities are never written (such a field
    /// is left out, with an error line, so reading it back gives its default).
    template <class T> static std::string Write(const T& record, const std::string& what = "record") {
        // The walk only reads the fields; Fields() is not const because the same walk also loads.
        T& r = const_cast<T&>(record);
        return WriteFields([&r](FieldVisitor& v) { r.Fields(v); }, what);
    }

    /// Members missing from the text keep their defaults and unknown members are ignored; text that
    /// is not JSON, or holds a value of the wrong type, gives a default record and an error line
    /// naming `what` and the member.
    template <class T> static T Read(const std::string& text, const std::string& what = "record") {
        T record{};
        if (!ReadFields(
                text, [&record](FieldVisitor& v) { record.Fields(v); }, what))
            return T{};
        return record;
    }

    /// Member by member: a member that is missing, or whose value does not fit, keeps its default and
    /// adds one line to `problems` ("MasterVolume: expected a number, got a string"); text that is not
    /// a JSON object adds one line and leaves every member at its default. Nothing is logged, so that
    /// the caller can report once, naming where the text came from.
    template <class T> static T ReadEach(const std::string& text, std::vector<std::string>& problems) {
        T record{};
        ReadFieldsEach(
            text, [&record](FieldVisitor& v) { record.Fields(v); }, problems);
        return record;
    }

    static std::string WriteFields(const Walk& fields, const std::string& what);
    /// False when the text was refused; the fields may then be partly set.
    static bool ReadFields(const std::string& text, const Walk& fields, const std::string& what);
    static void ReadFieldsEach(const std::string& text, const Walk& fields, std::vector<std::string>& problems);
};

} // namespace engine
