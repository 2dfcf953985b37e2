#pragma once
#include "game/Runner/RaceRandom.h"

#include <deque>
#include <string>
#include <vector>

namespace race_tests {

/// Hands out fixed draws in order and records what was asked, so a test can check the sequence.
class ScriptedRaceRandom : public RizevOderer::Runner::RaceRandom {
  public:
    std::deque<int> integers;
    std::deque<float> reals;
    std::vector<std::string> asked;

    int Integer(int a, int b) override {
        asked.push_back("int " + std::to_string(a) + ".." + std::to_string(b));
        if (integers.empty()) return a;
        int v = integers.front();
        integers.pop_front();
        return v;
    }
    float Real(float a, float b) override {
        asked.push_back("real");
        if (reals.empty()) return a;
        float v = reals.front();
        reals.pop_front();
        return v < a ? a : (v > b ? b : v);
    }
};

} // namespace race_tests
