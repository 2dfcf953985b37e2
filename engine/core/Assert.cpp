/*
 * Reports a failed BR_ASSERT on standard error, flushing it because abort need not, then ends the
 * process.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertionFailed(const char* condition, const std::string& why, const char* file, int line) {
    std::fprintf(stderr, "Internal error: %s\n  (%s failed at %s:%d)\n", why.c_str(), condition, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
