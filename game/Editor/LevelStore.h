#pragma once
#include <memory>
#include <string>
#include <vector>

namespace RizevOderer::Runner {
class LevelDefinition;
}

namespace RizevOderer::Editor {

/// Where levels are read and written: a player's own levels in `DATA/levels/NAME.json` come first,
/// then the shipped ones in `content/levels/NAME.json`, as `--level NAME` finds them. Only the
/// player's folder is ever written.
class LevelStore {
  public:
    LevelStore(std::string dataDir, std::string contentRoot);

    std::string ownPath(const std::string& name) const;
    std::string shippedPath(const std::string& name) const;
    /// The file `--level NAME` would read: the player's own, else the shipped one; empty for neither.
    std::string Find(const std::string& name) const;
    struct Listed {
        std::string name;
        /// The player's own file (which `--level NAME` reads before a shipped one of the same name).
        bool own = false;
    };
    /// Every level that can be opened: the player's own, then the shipped ones not shadowed by one of
    /// the player's, each in name order; only names the game's rule takes (Runner::LevelName).
    std::vector<Listed> List() const;
    /// Loads the level `name`; `found` tells a missing level (a new one) from one that failed to
    /// load, whose reasons are on the error log.
    std::shared_ptr<Runner::LevelDefinition> Load(const std::string& name, bool& found) const;
    /// Writes `level` whole to the player's folder (a temporary file, then a rename), making the
    /// `levels` folder inside the data folder when it is missing. False with `error` set when the
    /// level or its name (Runner::LevelName) is refused or the file cannot be written; nothing is
    /// written then.
    bool Save(const std::string& name, Runner::LevelDefinition& level, std::string& error) const;

    /// Where unsaved edits are kept when the run is ended from outside: beside the level's own file,
    /// under an ending no level lookup or list reads (`NAME.recovery`).
    std::string recoveryPath(const std::string& name) const;
    /// Writes `level` whole to the recovery file (not checked: it is the designer's work as it was).
    bool SaveRecovery(const std::string& name, Runner::LevelDefinition& level, std::string& error) const;
    /// The recovered level, or null when there is none (one that does not load is on the error log).
    std::shared_ptr<Runner::LevelDefinition> LoadRecovery(const std::string& name) const;
    /// The edits are saved or given up: the recovery file goes.
    void RemoveRecovery(const std::string& name) const;

    /// The file's text: one field a line and one placed object a line, so that a saved level reads
    /// and diffs well, and the same level always gives the same bytes.
    static std::string Format(Runner::LevelDefinition& level);
    /// Empty when the level can be saved, else why not (a size that cannot make a track).
    static std::string Refusal(const Runner::LevelDefinition& level);

  private:
    /// The `levels` folder inside the data folder, made when missing; false with `error` set.
    bool MakeFolder(const std::string& path, std::string& error) const;

    std::string m_DataDir;
    std::string m_ContentRoot;
};

} // namespace RizevOderer::Editor
