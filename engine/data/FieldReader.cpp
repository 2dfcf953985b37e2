/*
 * Fills C++ fields from a JSON object: the visiting code names each field, and the matching
 * overload looks it up, checks type and range, and assigns it. Take does the lookup in the top
 * frame of m_Stack; Record and List push nested values there and call back into the same reader. A
 * missing or wrong simple value leaves its field unchanged, and reading goes on so that one pass
 * reports many problems. Object references and event bindings are only checked for shape and
 * queued in m_References and m_Events. Finish has to come last, because unknown keys are those
 * that no field asked for.
 */
#include "engine/data/FieldReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

FieldReader::FieldReader(const Json& object, std::string jsonPath, DataReport& report, Options options)
    : m_Report(report), m_Options(std::move(options)) {
    // The frame keeps a pointer to the caller's JSON, so object must outlive the reading.
    m_Stack.push_back({&object, std::move(jsonPath), {}});
}

void FieldReader::Finish() {
    // Only the root frame is left to check; Record checks nested objects as it closes them.
    if (!m_Stack.empty()) CheckUnknown(m_Stack.front());
}

void FieldReader::CheckUnknown(const Frame& f) {
    if (!m_Options.unknownIsError || !f.value->is_object()) return;
    for (auto it = f.value->begin(); it != f.value->end(); ++it) {
        // seen holds the names Take was asked for, so this gives a true answer only after all
        // fields of the frame were visited.
        if (f.seen.count(it.key()) || m_Options.reserved.count(it.key())) continue;
        m_Report.Error(DataReport::Member(f.path, it.key()), "unknown field '" + it.key() + "'");
    }
}

std::string FieldReader::TypeOf(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a bool";
    // Tested before is_number, which is also true for whole numbers.
    if (j.is_number_integer()) return "a whole number";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    return "an object";
}

// Finds the JSON for a field, or returns null when the field is to be left alone. path is set in
// either case, for the caller's messages.
const Json* FieldReader::Take(const char* name, std::string& path) {
    Frame& f = m_Stack.back();
    // A null name means the top frame's value itself, such as the list element that List has just
    // pushed.
    if (!name) {
        path = f.path;
        return f.value;
    }
    // A field named like a reserved key ("type" of an Image) is written with a leading underscore,
    // so that the key keeps naming the component.
    std::string key = (m_Stack.size() == 1 && m_Options.reserved.count(name)) ? std::string("_") + name : name;
    path = DataReport::Member(f.path, key);
    if (!f.value->is_object()) return nullptr;
    // Marked even if the value turns out to be wrong, so that a bad field is not reported a second
    // time as unknown.
    f.seen.insert(key);
    auto it = f.value->find(key);
    if (it != f.value->end()) return &*it;
    if (m_Options.missingIsError) m_Report.Error(path, "missing");
    return nullptr;
}

bool FieldReader::ReadFloat(const Json& j, const std::string& path, DataReport& report, float& out) {
    if (!j.is_number()) {
        report.Error(path, "expected a number, got " + TypeOf(j));
        return false;
    }
    double d = j.get<double>();
    // Decimals up to half a step above the largest float still round to it (3.4028235e38 does).
    const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (!std::isfinite(d) || std::fabs(d) >= limit) {
        report.Error(path, "number " + j.dump() + " is out of range for a float");
        return false;
    }
    // Casting a double beyond FLT_MAX to float is undefined, so the accepted sliver above it is
    // clamped by hand, keeping the sign.
    out = std::fabs(d) > FLT_MAX ? std::copysign(FLT_MAX, static_cast<float>(d > 0 ? 1 : -1)) : static_cast<float>(d);
    return true;
}

// n may be at most 4, the size of tmp. out is written only after all numbers were read, so a bad
// third number does not leave two new ones behind.
bool FieldReader::ReadFloats(const Json& j, const std::string& path, DataReport& report, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) {
        report.Error(path, "expected a list of " + std::to_string(n) + " numbers, got " + TypeOf(j) +
                               (j.is_array() ? " of " + std::to_string(j.size()) : std::string()));
        return false;
    }
    float tmp[4] = {};
    for (size_t i = 0; i < n; ++i)
        if (!ReadFloat(j[i], DataReport::Index(path, i), report, tmp[i])) return false;
    for (size_t i = 0; i < n; ++i)
        out[i] = tmp[i];
    return true;
}

// Takes 3 and also 3.0 or 1e3, but refuses 3.5.
bool FieldReader::ReadInt(const Json& j, const std::string& path, DataReport& report, int& out) {
    if (j.is_number_integer()) {
        // Unsigned values are compared as unsigned: 18446744073709551615 read as a long long would
        // become -1 and seem to fit.
        bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                                           : (j.get<long long>() >= INT_MIN && j.get<long long>() <= INT_MAX);
        if (!fits) {
            report.Error(path, "number " + j.dump() + " is out of range for an int");
            return false;
        }
        out = static_cast<int>(j.get<long long>());
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::isfinite(d) && d == std::floor(d)) {
            // Checked before the cast, because converting an out-of-range double to int is
            // undefined.
            if (d < INT_MIN || d > INT_MAX) {
                report.Error(path, "number " + j.dump() + " is out of range for an int");
                return false;
            }
            out = static_cast<int>(d);
            return true;
        }
        report.Error(path, "expected a whole number, got " + j.dump());
        return false;
    }
    report.Error(path, "expected a whole number, got " + TypeOf(j));
    return false;
}

bool FieldReader::ReadColor(const Json& j, const std::string& path, DataReport& report, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Seven characters are '#' and three pairs of digits, nine add a pair for alpha.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Every digit is checked because strtol would stop quietly at a bad one and return what it
        // had.
        for (size_t i = 1; hex && i < s.size(); ++i)
            hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!hex) {
            report.Error(path, "colour '" + s + "' is not #rrggbb or #rrggbbaa");
            return false;
        }
        // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1.
        auto byte = [&](size_t at) { return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
        out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The preset 1 stays as alpha when the list has three numbers. Components are not limited
        // to 0 to 1 here.
        float c[4] = {0, 0, 0, 1};
        if (!ReadFloats(j, path, report, c, j.size())) return false;
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    report.Error(path, "expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + TypeOf(j));
    return false;
}

void FieldReader::Value(const char* name, bool& v) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    if (!j->is_boolean())
        m_Report.Error(path, "expected true or false, got " + TypeOf(*j));
    else
        v = j->get<bool>();
}

void FieldReader::Value(const char* name, int& v) {
    std::string path;
    if (const Json* j = Take(name, path)) ReadInt(*j, path, m_Report, v);
}

void FieldReader::Value(const char* name, float& v) {
    std::string path;
    if (const Json* j = Take(name, path)) ReadFloat(*j, path, m_Report, v);
}

void FieldReader::Value(const char* name, double& v) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    if (!j->is_number())
        m_Report.Error(path, "expected a number, got " + TypeOf(*j));
    else if (!std::isfinite(j->get<double>()))
        m_Report.Error(path, "number is out of range for a double");
    else
        v = j->get<double>();
}

void FieldReader::Value(const char* name, std::string& v) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    // The limit counts bytes, not characters, and is tested through a reference before the string
    // is copied.
    if (!j->is_string())
        m_Report.Error(path, "expected a string, got " + TypeOf(*j));
    else if (j->get_ref<const std::string&>().size() > k_MaxStringBytes)
        m_Report.Error(path, "string of " + std::to_string(j->get_ref<const std::string&>().size()) +
                                 " bytes is over the limit of " + std::to_string(k_MaxStringBytes));
    else
        v = j->get<std::string>();
}

void FieldReader::Value(const char* name, Vector2& v) {
    std::string path;
    const Json* j = Take(name, path);
    float f[2];
    if (j && ReadFloats(*j, path, m_Report, f, 2)) v = Vector2(f[0], f[1]);
}

void FieldReader::Value(const char* name, Vector3& v) {
    std::string path;
    const Json* j = Take(name, path);
    float f[3];
    if (j && ReadFloats(*j, path, m_Report, f, 3)) v = Vector3(f[0], f[1], f[2]);
}

void FieldReader::Value(const char* name, Quaternion& v) {
    std::string path;
    const Json* j = Take(name, path);
    float f[3];
    // The file holds three Euler angles, not the four parts of the quaternion.
    if (j && ReadFloats(*j, path, m_Report, f, 3)) v = Quaternion::Euler(f[0], f[1], f[2]);
}

void FieldReader::Value(const char* name, Color& v) {
    std::string path;
    if (const Json* j = Take(name, path)) ReadColor(*j, path, m_Report, v);
}

void FieldReader::EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    // Names must match exactly, including case. A number is refused even if it is a valid enum
    // value; it falls through to the same error as an unknown name.
    if (j->is_string()) {
        for (auto& [n, value] : names)
            if (n == j->get<std::string>()) {
                v = value;
                return;
            }
    }
    std::string known;
    for (auto& [n, value] : names)
        known += (known.empty() ? "" : ", ") + n;
    m_Report.Error(path, "expected one of " + known + ", got " + j->dump());
}

void FieldReader::Reference(const char* name, ReferenceSlot& slot) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    // Handled before the permission test, so null clears the field even where references are not
    // allowed.
    if (j->is_null()) {
        slot.set(nullptr);
        return;
    }
    if (!m_Options.referencesAllowed) {
        m_Report.Error(path, "object references are not allowed here");
        return;
    }
    if (!j->is_string() && !(j->is_object() && j->contains("path"))) {
        m_Report.Error(path, "expected a reference path or {\"path\": ..., \"component\": ...}, got " + TypeOf(*j));
        return;
    }
    // The field is not set yet; the path goes along so that a later failure can still name the
    // place.
    m_References.push_back({slot, *j, path});
}

void FieldReader::Asset(const char* name, AssetSlot& slot) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    if (j->is_null()) {
        slot.set(nullptr);
        return;
    }
    if (!j->is_string()) {
        m_Report.Error(path, "expected an asset path, got " + TypeOf(*j));
        return;
    }
    // An empty resolver function means that the creator of this reader allows no assets.
    if (!m_Options.assets) {
        m_Report.Error(path, "asset references are not allowed here");
        return;
    }
    std::shared_ptr<Object> asset = m_Options.assets(j->get<std::string>(), path);
    if (!asset) return; // the resolver reported why
    // set returns false when the loaded object is of another kind than the field takes.
    if (!slot.set(asset)) m_Report.Error(path, "asset '" + j->get<std::string>() + "' is not of the field's type");
}

void FieldReader::List(const char* name, ListSlot& slot) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    if (!j->is_array()) {
        m_Report.Error(path, "expected a list, got " + TypeOf(*j));
        return;
    }
    // Tested before resize, so that an oversized list costs no allocation.
    if (j->size() > k_MaxListLength) {
        m_Report.Error(path, "list of " + std::to_string(j->size()) + " elements is over the limit of " +
                                 std::to_string(k_MaxListLength));
        return;
    }
    // The field takes the file's length, so an empty list empties it. An element that then fails
    // to read keeps what resize left there.
    slot.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        // Puts the element on top so that its fields resolve against it, with a path such as
        // "m_Points[2]". j points into the JSON and not into m_Stack, so nested pushes do not
        // disturb it.
        m_Stack.push_back({&(*j)[i], DataReport::Index(path, i), {}});
        // A record element checks its own members in Record().
        slot.element(i, *this);
        m_Stack.pop_back();
    }
}

void FieldReader::Bounded(const char* name, int& v, int lo, int hi) {
    std::string path;
    const Json* j = Take(name, path);
    // Read into a copy, so that a number outside the limits does not reach v. Both limits are
    // inclusive.
    int read = v;
    if (!j || !ReadInt(*j, path, m_Report, read)) return;
    if (read < lo || read > hi) {
        m_Report.Error(path, "number " + std::to_string(read) + " is outside the limits " + std::to_string(lo) +
                                 " to " + std::to_string(hi));
        return;
    }
    v = read;
}

namespace {
/// A limit as the line shows it: 1000, 0.5, -100000.
std::string LimitText(float f) {
    // to_string writes six decimals: 0.5 is "0.500000" and is cut to "0.5"; 1000 is "1000.000000",
    // is cut to "1000." and then loses the point. The point keeps the zeros of the whole part from
    // being removed.
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
} // namespace

void FieldReader::Bounded(const char* name, float& v, float lo, float hi) {
    std::string path;
    const Json* j = Take(name, path);
    float read = v;
    if (!j || !ReadFloat(*j, path, m_Report, read)) return;
    // Written as a negated inside test because NaN fails both comparisons and is refused this way.
    if (!(read >= lo && read <= hi)) {
        m_Report.Error(path,
                       "number " + j->dump() + " is outside the limits " + LimitText(lo) + " to " + LimitText(hi));
        return;
    }
    v = read;
}

void FieldReader::Bounded(const char* name, Vector3& v, float lo, float hi) {
    std::string path;
    const Json* j = Take(name, path);
    float f[3];
    if (!j || !ReadFloats(*j, path, m_Report, f, 3)) return;
    // Each component outside gets its own line, and v changes only if all three are inside.
    bool inside = true;
    for (size_t i = 0; i < 3; ++i)
        if (!(f[i] >= lo && f[i] <= hi)) {
            m_Report.Error(DataReport::Index(path, i), "number " + (*j)[i].dump() + " is outside the limits " +
                                                           LimitText(lo) + " to " + LimitText(hi));
            inside = false;
        }
    if (inside) v = Vector3(f[0], f[1], f[2]);
}

// When the record is missing or not an object, fields is not called and the members keep their
// values.
void FieldReader::Record(const char* name, const std::function<void(FieldVisitor&)>& fields) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    if (!j->is_object()) {
        m_Report.Error(path, "expected an object, got " + TypeOf(*j));
        return;
    }
    m_Stack.push_back({j, path, {}});
    fields(*this);
    // Has to run before the pop, since the names seen in this record are stored in its frame.
    CheckUnknown(m_Stack.back());
    m_Stack.pop_back();
}

void FieldReader::Event(const char* name, PersistentEvent& ev) {
    std::string path;
    const Json* j = Take(name, path);
    if (!j) return;
    // Unlike in Reference, null gets no special treatment and is an error, here or at the list
    // test below.
    if (!m_Options.referencesAllowed) {
        m_Report.Error(path, "event bindings are not allowed here");
        return;
    }
    if (!j->is_array()) {
        m_Report.Error(path, "expected a list of calls, got " + TypeOf(*j));
        return;
    }
    // Only the address of ev is kept, so the event must stay where it is until the queue has been
    // worked through.
    m_Events.push_back({&ev, *j, path});
}

} // namespace engine
