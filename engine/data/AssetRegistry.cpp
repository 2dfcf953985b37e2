/*
 * Turns asset paths into shared objects and remembers both the loaded ones and the refused ones.
 * Load reduces a path to a key, answers from m_Assets or m_Refused when it can, and otherwise has
 * LoadFile parse the JSON. A file without "type" becomes a Template that is test-built in a scene;
 * one with it is created through TypeRegistry and filled by a FieldReader, whose asset fields call
 * back into Load, so loading is recursive. LoadFile registers an object before reading its fields
 * and takes it out of m_Assets and m_Paths again if the DataReport counted an error.
 */
#include "engine/data/AssetRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldReader.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/TypeRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace {
// Applies to data assets, not templates; a file of exactly 64 levels still passes.
constexpr int k_MaxAssetDepth = 64;
} // namespace

AssetRegistry::AssetRegistry(std::string contentRoot) : m_ContentRoot(std::move(contentRoot)) {}

AssetRegistry* AssetRegistry::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (auto* r = w->GetSystem<AssetRegistry>()) return r;
    return &w->AddSystem<AssetRegistry>();
}

namespace {
std::string FindContentNextToBinary() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // On Linux this link names the running executable. Where it cannot be read, ec is set and the
    // working directory is searched instead.
    fs::path binary = fs::read_symlink("/proc/self/exe", ec);
    fs::path folder = ec ? fs::current_path(ec) : binary.parent_path();
    std::vector<fs::path> tried;
    // For a binary in /opt/app/bin the order is /opt/app/bin/content,
    // /opt/app/bin/share/boomrush/content, /opt/app/content, /opt/app/share/boomrush/content; the
    // first match wins.
    for (const fs::path& base : {folder, folder.parent_path()})
        for (const fs::path& candidate : {base / "content", base / "share" / "boomrush" / "content"}) {
            // A folder counts as content only if it holds "scenes". The overload taking ec makes
            // an unreadable candidate a miss instead of an exception.
            if (fs::is_directory(candidate / "scenes", ec)) return candidate.lexically_normal().string();
            tried.push_back(candidate.lexically_normal());
        }
    std::string list;
    for (const fs::path& p : tried)
        list += (list.empty() ? "'" : ", '") + p.string() + "'";
    Log::Error("content folder not found next to the binary (looked in " + list + "); set BOOMRUSH_CONTENT");
    // Four candidates were pushed by now, so front() is valid. The caller gets a path even though
    // no scenes folder was found there.
    return tried.front().string();
}
} // namespace

std::string AssetRegistry::DefaultContentRoot() {
    const char* env = std::getenv("BOOMRUSH_CONTENT");
    // An empty variable counts as unset. The value is returned as it is, without checking that the
    // folder exists.
    if (env && *env) return env;
    // Looked up once: the binary does not move while it runs.
    static const std::string s_NextToBinary = FindContentNextToBinary();
    return s_NextToBinary;
}

void AssetRegistry::SetContentRoot(std::string root) {
    m_ContentRoot = std::move(root);
    Clear();
}

// Objects still held elsewhere stay alive, but PathOf no longer knows them and the next Load of
// their path makes a new object.
void AssetRegistry::Clear() {
    m_Assets.clear();
    m_Paths.clear();
    m_Refused.clear();
}

// Refuses odd spellings such as "a//b" or "a/./b" instead of repairing them, so they cannot become
// second keys for one file. key is written only on success, error only on refusal.
bool AssetRegistry::NormalizePath(const std::string& path, std::string& key, std::string& error) {
    std::string p = path;
    // rfind from position 0 is a starts-with test, and 8 is the length of "content/":
    // "content/levels/a.json" becomes "levels/a.json".
    if (p.rfind("content/", 0) == 0) p = p.substr(8);
    auto refuse = [&](const std::string& why) {
        error = "asset path '" + path + "' is refused: " + why;
        return false;
    };
    if (p.empty()) return refuse("it is empty");
    // The colon test catches drive paths such as "C:/x".
    if (p[0] == '/' || (p.size() > 1 && p[1] == ':')) return refuse("it is absolute");
    for (char c : p) {
        if (c == '\\') return refuse("it contains a backslash");
        if (static_cast<unsigned char>(c) < 0x20) return refuse("it contains a control character");
    }
    size_t start = 0;
    // The <= lets the loop see the empty part behind a trailing slash: for "a/" start becomes 2,
    // equal to the size, and the path is refused.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) return refuse("it has an empty part");
        if (part == "..") return refuse("it contains ..");
        if (part == ".") return refuse("it contains .");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    key = p;
    return true;
}

void AssetRegistry::Add(const std::string& path, std::shared_ptr<Object> asset) {
    if (!asset) return;
    // Written before the next line moves the pointer out of asset.
    m_Paths[asset.get()] = path;
    m_Assets[path] = std::move(asset);
}

std::string AssetRegistry::PathOf(const Object& asset) const {
    auto it = m_Paths.find(&asset);
    return it == m_Paths.end() ? std::string() : it->second;
}

bool AssetRegistry::IsLoaded(const std::string& path) const {
    std::string key, error;
    return NormalizePath(path, key, error) && m_Assets.count(key) != 0;
}

namespace {
std::string Referred(const std::string& referrer, const std::string& line) {
    return referrer.empty() ? line : referrer + ": " + line;
}
} // namespace

void AssetRegistry::ReportWrongType(const std::string& path, const std::string& referrer) const {
    Log::Error(Referred(referrer, path + ": the asset is not of the requested type"));
}

std::shared_ptr<Object> AssetRegistry::Load(const std::string& path, const std::string& referrer) {
    // Tried with the raw path first, since Add stores names without normalizing them and may hold
    // one that NormalizePath would refuse.
    if (auto it = m_Assets.find(path); it != m_Assets.end()) return it->second;
    std::string key, error;
    if (!NormalizePath(path, key, error)) {
        Log::Error(Referred(referrer, error));
        return nullptr;
    }
    if (auto it = m_Assets.find(key); it != m_Assets.end()) return it->second;
    // Each further request still logs a line with its own referrer, but the file is not parsed
    // again.
    if (m_Refused.count(key)) {
        Log::Error(Referred(referrer, key + ": refused earlier (see above)"));
        return nullptr;
    }
    std::shared_ptr<Object> asset = LoadFile(key, (std::filesystem::path(m_ContentRoot) / key).string(), referrer);
    if (!asset) m_Refused.insert(key);
    return asset;
}

// The path is the key as given, so absolute paths and ".." are accepted here. The maps are the
// ones Load uses.
std::shared_ptr<Object> AssetRegistry::LoadFromFile(const std::string& filePath) {
    if (auto it = m_Assets.find(filePath); it != m_Assets.end()) return it->second;
    if (m_Refused.count(filePath)) {
        Log::Error(filePath + ": refused earlier (see above)");
        return nullptr;
    }
    std::shared_ptr<Object> asset = LoadFile(filePath, filePath, {});
    if (!asset) m_Refused.insert(filePath);
    return asset;
}

std::shared_ptr<Object> AssetRegistry::LoadFile(const std::string& key, const std::string& filePath,
                                                const std::string& referrer) {
    DataReport report(key);
    report.SetReferrer(referrer);
    std::optional<Json> json = JsonFile::Read(filePath, report);
    if (!json) return nullptr;
    if (!json->is_object()) {
        report.Error("", "an asset file holds an object, got " + FieldReader::TypeOf(*json));
        return nullptr;
    }
    if (!json->contains("type")) {
        // A template. It is registered before its check build so that a field of the template may
        // name the template itself; nesting it inside itself is caught by the builder as a cycle.
        auto t = std::make_shared<Template>(key, std::move(*json));
        Add(key, t);
        World* world = World::Current();
        // Without a world the check build is skipped and parsing alone decides.
        if (world) {
            Scene* scene = world->activeScene();
            Scene* scratch = nullptr;
            if (!scene) scene = scratch = &world->CreateScene("(template check)");
            {
                // The inner block ends the builder and the batch before the scratch scene they
                // worked on is unloaded.
                World::AwakeBatch batch(*world);
                SceneBuilder builder(*world, *scene);
                // Built only for the errors this puts in report; the result is discarded whether
                // or not it succeeded.
                builder.BuildTemplate(*t, nullptr, report);
                builder.Rollback();
            }
            if (scratch) world->UnloadSceneNow(*scratch);
        }
        if (!report.ok()) {
            m_Paths.erase(t.get());
            m_Assets.erase(key);
            return nullptr;
        }
        return t;
    }
    // Data assets are plain records of fields; deep nesting means the file is not one.
    if (report.ok() && JsonFile::NestingDepth(json->dump()) > k_MaxAssetDepth) {
        report.Error("", "JSON nested deeper than " + std::to_string(k_MaxAssetDepth) + " levels");
        return nullptr;
    }
    const Json& type = (*json)["type"];
    if (!type.is_string()) {
        report.Error("type", "expected an asset type name, got " + FieldReader::TypeOf(type));
        return nullptr;
    }
    const TypeRegistry::AssetType* at = TypeRegistry::Instance().FindAsset(type.get<std::string>());
    if (!at) {
        report.Error("type", "unknown asset type '" + type.get<std::string>() + "'");
        return nullptr;
    }
    std::shared_ptr<Object> asset = at->create();
    // "levels/Canyon.json" is named "Canyon".
    asset->SetName(std::filesystem::path(key).stem().string());
    FieldReader::Options options;
    options.reserved = {"type"};
    // Nothing here picks up the references and event bindings a reader queues, so with this off
    // the reader reports both as errors.
    options.referencesAllowed = false;
    options.assets = [this, &report](const std::string& assetPath,
                                     const std::string& jsonPath) -> std::shared_ptr<Object> {
        // The asset's own line names this file and field; one line says it.
        std::shared_ptr<Object> a = Load(assetPath, report.Where(jsonPath));
        // Makes this file's report fail too, so an asset naming a broken asset is itself refused.
        if (!a) report.Failed();
        return a;
    };
    // Registered first so that assets naming each other (a level and its templates) share one object.
    Add(key, asset);
    FieldReader reader(*json, "", report, std::move(options));
    at->fields(*asset, reader);
    reader.Finish();
    // Checked even after a bad field, so that every bad field of the file gets its own line.
    if (at->check) at->check(*asset, report);
    if (!report.ok()) {
        m_Paths.erase(asset.get());
        m_Assets.erase(key);
        return nullptr;
    }
    // Runs only once fields and check have passed without an error.
    if (at->loaded) at->loaded(*asset);
    return asset;
}

} // namespace engine
