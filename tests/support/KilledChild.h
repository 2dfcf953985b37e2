#pragma once
#include <functional>

namespace testing_support {

/// Runs `body` in a child process that reports numbers through `report` as it goes, and kills it
/// with SIGKILL (no clean-up at all) as soon as it has reported `enough`. Returns the last number
/// read before the kill, or -1 when the child ended first.
int KillAfterReport(const std::function<void(const std::function<void(int)>& report)>& body, int enough);

} // namespace testing_support
