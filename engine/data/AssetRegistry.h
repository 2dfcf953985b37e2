#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/data/Template.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

/// Loads each asset file under the content root once and hands out the shared object: a template,
/// an event asset or a level description is the same object wherever it is referenced. One registry
/// per world; assets outlive scene loads.
class AssetRegistry : public EngineSystem {
  public:
    explicit AssetRegistry(std::string contentRoot = DefaultContentRoot());

    /// The registry of the current world (added on first use); null without a world.
    static AssetRegistry* Current();
    /// $BOOMRUSH_CONTENT when set, else the content folder next to the running binary: `content/` or
    /// `share/boomrush/content/` beside it or beside its parent folder (the build tree's staged folder,
    /// an installed prefix, an unpacked archive). Nothing about the build machine is compiled in.
    static std::string DefaultContentRoot();

    const std::string& contentRoot() const { return m_ContentRoot; }
    /// Changes where files are read from; forgets every loaded asset.
    void SetContentRoot(std::string root);

    /// The asset at `path` (relative to the content root; a leading "content/" is accepted).
    /// Null, with the reason on the error log, when it cannot be loaded; a refused file is not read
    /// again until Clear() or SetContentRoot(). `referrer` ("file: JSON path" of the field or instance
    /// that names the asset) begins each of those lines, so that they say who asked.
    std::shared_ptr<Object> Load(const std::string& path, const std::string& referrer = {});
    template <class T> std::shared_ptr<T> Load(const std::string& path, const std::string& referrer = {}) {
        return As<T>(Load(path, referrer), path, referrer);
    }
    std::shared_ptr<Template> LoadTemplate(const std::string& path, const std::string& referrer = {}) {
        return Load<Template>(path, referrer);
    }
    /// A data asset kept outside the content folder (a player's own level), read from `filePath` and
    /// known under that path; the assets it names are still content paths.
    std::shared_ptr<Object> LoadFromFile(const std::string& filePath);
    template <class T> std::shared_ptr<T> LoadFromFile(const std::string& filePath) {
        return As<T>(LoadFromFile(filePath), filePath, {});
    }

    /// Makes an asset made in code (a built-in mesh, a generated clip) available under a path.
    void Add(const std::string& path, std::shared_ptr<Object> asset);
    /// The path an asset was loaded or added under; empty for assets the registry does not know.
    std::string PathOf(const Object& asset) const;
    bool IsLoaded(const std::string& path) const;
    void Clear();

    /// Turns a data path into the registry's key; false (with `error`) for paths that could leave
    /// the content folder: absolute, "..", backslashes, empty parts.
    static bool NormalizePath(const std::string& path, std::string& key, std::string& error);

  private:
    /// The asset as a T; null, with a line on the error log, when it is another kind.
    template <class T>
    std::shared_ptr<T> As(const std::shared_ptr<Object>& asset, const std::string& path,
                          const std::string& referrer) const {
        auto t = std::dynamic_pointer_cast<T>(asset);
        if (asset && !t) ReportWrongType(path, referrer);
        return t;
    }
    std::shared_ptr<Object> LoadFile(const std::string& key, const std::string& filePath, const std::string& referrer);
    void ReportWrongType(const std::string& path, const std::string& referrer) const;

    std::string m_ContentRoot;
    std::map<std::string, std::shared_ptr<Object>> m_Assets;
    std::map<const Object*, std::string> m_Paths;
    /// Files refused once are not read again in this world (a broken template named by every copy
    /// of another would otherwise be rebuilt for each of them).
    std::set<std::string> m_Refused;
};

} // namespace engine
