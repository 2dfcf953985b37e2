#pragma once
#include <string>
#include <vector>

namespace testing_support {

/// The outcome of running the boomrush binary.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs the game binary with these arguments (no shell involved), capturing both streams.
RunResult RunBoomrush(const std::vector<std::string>& args, const std::string& workDir = {});

/// A fresh empty directory under the system temp dir, removed by the caller if wanted.
std::string MakeTempDir(const std::string& prefix);

} // namespace testing_support
