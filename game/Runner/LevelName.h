#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace RizevOderer::Runner {

/// The one rule for a level's name. The name is also the level's file, `levels/NAME.json`, in the
/// player's data folder or the shipped content, and the editor shows it on its panel. So it is a
/// file name of its own (no folder, no '.' or '..', no '/' or '\\'), valid UTF-8 without control
/// characters, 1 to 128 bytes (NAME.json and the save's NAME.json.part stay well inside the 255
/// bytes a file name may have), and it shows as itself: not blank, no space at either end (a name
/// of two spaces or " Gauntlet" reads as no name or as another level).
class LevelName {
  public:
    static constexpr size_t k_MaxBytes = 128;

    /// Empty when `name` can name a level, else why not ("it is blank"), for a line of the caller's.
    static std::string Problem(std::string_view name);
    static bool IsValid(std::string_view name) { return Problem(name).empty(); }
};

} // namespace RizevOderer::Runner
