/*
 * Turns level names into file paths and moves level definitions between those files and memory.
 * Reading looks in the data folder before the shipped content, and loading goes through the
 * current asset registry. Saving runs its checks first, then makes the folder, then writes the
 * text that Format lays out. Recovery files share the folder and the format but have their own
 * ending and skip the level check. Failures come back as return values and messages, and the store
 * keeps no state besides its two root folders.
 */
#include "game/Editor/LevelStore.h"

#include "engine/core/FileOutput.h"
#include "engine/core/SafeText.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/DataReport.h"
#include "engine/data/FieldWriter.h"
#include "engine/data/JsonFile.h"
#include "game/Runner/LevelDefinition.h"
#include "game/Runner/LevelName.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace RizevOderer::Editor {

namespace fs = std::filesystem;
using Runner::LevelDefinition;

namespace {
/// A value on one line, with a space after every comma and colon.
std::string OneLine(const engine::Json& j) {
    // Recurses through nested values; keys go through dump so that they are quoted and escaped. An
    // object with x 1 and y holding 2 and 3 becomes { "x": 1, "y": [2, 3] }, and an empty one
    // becomes { }.
    if (j.is_object()) {
        std::string s = "{ ";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            s += (first ? "" : ", ") + engine::Json(it.key()).dump() + ": " + OneLine(it.value());
            first = false;
        }
        return s + (first ? "}" : " }");
    }
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i)
            s += (i ? ", " : "") + OneLine(j[i]);
        return s + "]";
    }
    return j.dump();
}
/// Whether `path` lies inside `folder` (both resolved as far as they exist).
bool Inside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    // The target file need not exist yet, which is why the weak form is used: it resolves the part
    // that exists and normalizes the rest.
    fs::path p = fs::weakly_canonical(path, ec), f = fs::weakly_canonical(folder, ec);
    // Compares whole path components, not characters, so a folder "content2" does not count as
    // inside "content". The path is inside when every component of the folder was matched, which
    // also holds for the folder itself.
    auto [fi, pi] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return fi == f.end();
}
} // namespace

LevelStore::LevelStore(std::string dataDir, std::string contentRoot)
    : m_DataDir(std::move(dataDir)), m_ContentRoot(std::move(contentRoot)) {}

std::string LevelStore::ownPath(const std::string& name) const {
    return (fs::path(m_DataDir) / "levels" / (name + ".json")).string();
}

std::string LevelStore::shippedPath(const std::string& name) const {
    return (fs::path(m_ContentRoot) / "levels" / (name + ".json")).string();
}

std::string LevelStore::Find(const std::string& name) const {
    std::error_code ec;
    if (fs::is_regular_file(ownPath(name), ec)) return ownPath(name);
    if (fs::is_regular_file(shippedPath(name), ec)) return shippedPath(name);
    return {};
}

std::vector<LevelStore::Listed> LevelStore::List() const {
    auto names = [](const std::string& folder) {
        std::vector<std::string> found;
        std::error_code ec;
        // A folder that is missing or cannot be read sets the error code and ends the loop at
        // once, giving an empty list instead of an exception.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            // NAME.json only: not the recovery files, not a save's temporary file.
            if (p.extension() != ".json" || !it->is_regular_file(ec)) continue;
            std::string name = p.stem().string();
            if (Runner::LevelName::IsValid(name)) found.push_back(name);
        }
        // Directory order is unspecified; besides the display order, the binary search over the
        // player's names below depends on this sort.
        std::sort(found.begin(), found.end());
        return found;
    };
    std::vector<Listed> listed;
    const std::vector<std::string> own = names(m_DataDir + "/levels");
    for (const std::string& n : own)
        listed.push_back({n, true});
    // With own levels a and c and shipped levels b and c, the result is a, c, b: the shipped c is
    // dropped because Load would never reach it.
    for (const std::string& n : names(m_ContentRoot + "/levels"))
        if (!std::binary_search(own.begin(), own.end(), n)) listed.push_back({n, false});
    return listed;
}

std::shared_ptr<LevelDefinition> LevelStore::Load(const std::string& name, bool& found) const {
    std::error_code ec;
    auto* assets = engine::AssetRegistry::Current();
    // Set before the registry check so that a null result without a registry counts as a failed
    // load, not as a new level. Only the last path, where neither file exists, clears it.
    found = true;
    if (!assets) return nullptr;
    if (fs::is_regular_file(ownPath(name), ec)) return assets->LoadFromFile<LevelDefinition>(ownPath(name));
    if (fs::is_regular_file(shippedPath(name), ec)) return assets->Load<LevelDefinition>("levels/" + name + ".json");
    found = false;
    return nullptr;
}

// Runs the level's own Check with a report that collects the reasons, and returns the first one
// with a count of the rest: three problems end in "(and 2 more)". The generic text covers a failed
// report that left no reason.
std::string LevelStore::Refusal(const LevelDefinition& level) {
    std::vector<std::string> problems;
    engine::DataReport report("level", &problems);
    level.Check(report);
    if (report.ok()) return {};
    std::string text = problems.empty() ? std::string("the level is not valid") : problems.front();
    if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
    return text;
}

// The level's Fields call fills a JSON object through the writer, and the text is then laid out by
// hand from that object. The type entry is added here because the writer only receives the fields.
std::string LevelStore::Format(LevelDefinition& level) {
    engine::Json json = engine::Json::object();
    json["type"] = "LevelDefinition";
    auto* assets = engine::AssetRegistry::Current();
    // A referenced asset is written as its registry path; one with no path, or no registry to ask,
    // becomes a JSON null.
    engine::FieldWriter writer(json, "level", {}, [assets](const std::shared_ptr<engine::Object>& asset) {
        std::string path = assets && asset ? assets->PathOf(*asset) : std::string();
        return path.empty() ? engine::Json() : engine::Json(path);
    });
    level.Fields(writer);
    std::string text = "{\n";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        text += first ? "" : ",\n";
        first = false;
        text += "  " + engine::Json(it.key()).dump() + ": ";
        const engine::Json& value = it.value();
        // Only the first element is looked at to choose the layout: a list of objects gets a line
        // per element, while an empty list or one of plain values stays on the field's line.
        if (value.is_array() && !value.empty() && value.front().is_object()) {
            text += "[\n";
            for (size_t i = 0; i < value.size(); ++i)
                text += "    " + OneLine(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
            text += "  ]";
        } else {
            text += OneLine(value);
        }
    }
    return text + "\n}\n";
}

// Takes the path of the file to be written, not of the folder. For DATA/levels/a.json it requires
// DATA to exist and creates at most levels, so a mistyped data folder gives an error instead of a
// new directory tree.
bool LevelStore::MakeFolder(const std::string& path, std::string& error) const {
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!fs::is_directory(folder.parent_path(), ec)) {
        error = "not saved: the data folder " + folder.parent_path().string() + " does not exist";
        return false;
    }
    if (!fs::is_directory(folder, ec) && !fs::create_directory(folder, ec)) {
        error = "not saved: cannot make " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::string LevelStore::recoveryPath(const std::string& name) const {
    return (fs::path(m_DataDir) / "levels" / (name + ".recovery")).string();
}

// Leaves out the Refusal check that Save makes, so a level that could not be saved normally can
// still be kept.
bool LevelStore::SaveRecovery(const std::string& name, LevelDefinition& level, std::string& error) const {
    std::string target = recoveryPath(name);
    if (!MakeFolder(target, error)) return false;
    std::string why;
    if (!engine::FileOutput::WriteWhole(target, Format(level), why)) {
        error = "not saved: " + target + " " + why;
        return false;
    }
    return true;
}

// Null covers a missing registry, a missing file and a failed load alike.
std::shared_ptr<LevelDefinition> LevelStore::LoadRecovery(const std::string& name) const {
    std::error_code ec;
    auto* assets = engine::AssetRegistry::Current();
    if (!assets || !fs::is_regular_file(recoveryPath(name), ec)) return nullptr;
    return assets->LoadFromFile<LevelDefinition>(recoveryPath(name));
}

// Removing a file that is not there is no error, so this can be called whether or not a recovery
// was written; other failures are dropped silently.
void LevelStore::RemoveRecovery(const std::string& name) const {
    std::error_code ec;
    fs::remove(recoveryPath(name), ec);
}

// The checks run from name to level to target, and nothing on disk is touched until all three
// pass. The name comes first because it becomes part of the path.
bool LevelStore::Save(const std::string& name, LevelDefinition& level, std::string& error) const {
    if (std::string why = Runner::LevelName::Problem(name); !why.empty()) {
        error = "not saved: '" + engine::SafeText::OneLine(name) + "' cannot name a level: " + why;
        return false;
    }
    if (std::string why = Refusal(level); !why.empty()) {
        error = "not saved: " + why;
        return false;
    }
    fs::path target = ownPath(name);
    // Catches a data folder that is the content root or lies within it. It has to come before
    // MakeFolder, which could otherwise create a levels folder there.
    if (Inside(target, m_ContentRoot)) {
        error = "not saved: " + target.string() + " is inside the shipped content";
        return false;
    }
    if (!MakeFolder(target.string(), error)) return false;
    std::string why;
    if (!engine::FileOutput::WriteWhole(target.string(), Format(level), why)) {
        error = "not saved: " + target.string() + " " + why;
        return false;
    }
    return true;
}

} // namespace RizevOderer::Editor
