#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace RizevOderer::Editor {

/// Numbers as a designer writes them: "10", "2.5", "-0.125", at most three decimals, no trailing
/// zeros, never "-0"; and back from what a designer types.
class NumberText {
  public:
    static std::string Of(float value);
    /// The number the whole text is (spaces around it allowed); nothing for anything else, or for a
    /// number that is not finite.
    static std::optional<float> Parse(std::string_view text);
};

} // namespace RizevOderer::Editor
