/*
 * Tests a level name against one rule after another and returns the reason for the first that
 * fails, or an empty string when all hold.
 */
#include "game/Runner/LevelName.h"

#include "engine/core/SafeText.h"

namespace RizevOderer::Runner {

std::string LevelName::Problem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name.size() > k_MaxBytes)
        return "it has " + std::to_string(name.size()) + " bytes, over the " + std::to_string(k_MaxBytes) +
               " a level's name may have";
    if (engine::SafeText::Utf8(name) != name) return "it is not valid UTF-8";
    for (char c : name) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would pass for
        // control characters without this cast.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "it holds a control character";
        if (c == '/' || c == '\\') return "it holds a folder separator; a level's name is a file name of its own";
    }
    if (name == "." || name == "..") return "it names a folder, not a level";
    // Precedes the test of the ends, so a name of spaces is called blank.
    if (name.find_first_not_of(' ') == std::string_view::npos) return "it is blank";
    if (name.front() == ' ' || name.back() == ' ') return "it begins or ends with a space";
    return {};
}

} // namespace RizevOderer::Runner
