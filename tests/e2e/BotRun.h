#pragma once
// Helpers for the end-to-end tests that run whole races through the real binary.
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bot_e2e {

/// A fresh data directory (its own preference store) and scratch files, removed afterwards.
class Scratch {
  public:
    Scratch() : m_Dir(testing_support::MakeTempDir("boomrush-bot")) {}
    ~Scratch() { std::filesystem::remove_all(m_Dir); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& dir() const { return m_Dir; }
    std::string Path(const std::string& name) const { return m_Dir + "/" + name; }

  private:
    std::string m_Dir;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Headless, seeded, fixed frame time: the same arguments give the same run.
inline std::vector<std::string> RaceArgs(const Scratch& s, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--seed",    "7",          "--fixed-dt",
                                     "0.02",       "--summary", "--data-dir", s.dir()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

/// One line on standard error, starting with the program's name; a failure status, not a crash.
inline void ExpectOneLineFailure(const testing_support::RunResult& r, const std::string& what) {
    EXPECT_NE(r.exitCode, 0) << what;
    EXPECT_LT(r.exitCode, 128) << "crashed: " << what << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": not one line:\n" << r.err;
    EXPECT_EQ(r.err.rfind("boomrush: ", 0), 0u) << what << ": " << r.err;
}

inline nlohmann::json Summary(const testing_support::RunResult& r) {
    return nlohmann::json::parse(r.out, nullptr, false);
}

} // namespace bot_e2e
