#pragma once
#include <string>

/// Checks an internal invariant: a state that no data and no call the game makes can reach, such as
/// a Ref dereferenced after its target died, the clocks read without a running world, or a routine
/// resumed after its host died. Bad data and errors the game's own rules define are error-log lines
/// instead, and the game goes on.
///
/// On in every build type, Release included (NDEBUG does not remove it): each check is one branch,
/// and what it guards would otherwise be undefined behaviour far from its cause. A failed check
/// prints why on standard error and aborts. `why` is evaluated only when the check fails.
#define BR_ASSERT(condition, why)                                                                                      \
    (static_cast<bool>(condition) ? static_cast<void>(0)                                                               \
                                  : ::engine::AssertionFailed(#condition, (why), __FILE__, __LINE__))

namespace engine {

[[noreturn]] void AssertionFailed(const char* condition, const std::string& why, const char* file, int line);

} // namespace engine
