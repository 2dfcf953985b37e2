#pragma once
#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace engine {
class World;
}

namespace app {

/// `--edit NAME`: the level editor in editing mode, and its part of the run summary.
class EditorRun {
  public:
    /// Opens the editor on the level; false, with the loader's first reason as the one stderr line,
    /// when the level's file does not load.
    static bool Start(engine::World& world, const CommandLine& options);
    /// Whether the window may close: always without an editor; with one, not while the level has
    /// unsaved edits, until the designer closes it again.
    static bool MayQuit();
    /// A quit the editor cannot refuse (SIGTERM, SIGINT or SIGHUP) arrived since the editor opened;
    /// the first time this is seen, an editor with unsaved edits writes them to its recovery file.
    static bool QuitSignalled();
    /// "editor": the level's name, its object count, the selected object (null for none), whether it
    /// differs from what was saved, the undo steps, whether it is being raced and the panel's message.
    /// Nothing without an editor.
    static std::optional<nlohmann::ordered_json> Summary();
};

} // namespace app
