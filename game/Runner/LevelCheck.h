#pragma once
#include <string>
#include <vector>

namespace RizevOderer::Runner {

class LevelDefinition;

/// What makes a level that loads still not work as a race: objects past the finish or off the slab,
/// no end marker, a width or length of 0, objects stacked on one spot. Each is a warning; the level
/// is raced as it is. The editor lists them; a race of a level logs one warning line per problem.
class LevelCheck {
  public:
    struct Problem {
        /// The placed object it is about (its index in the level's list); -1 for the level itself.
        int entry = -1;
        std::string text;
    };

    static std::vector<Problem> Find(const LevelDefinition& level);
    /// One warning line per problem: "NAME: Spawnables[3]: past the finish line (z 320, length 300)".
    static void Log(const LevelDefinition& level, const std::string& name);
};

} // namespace RizevOderer::Runner
