/*
 * Gives tests an engine world they can step frame by frame, and tolerance comparisons whose
 * failure messages show how far apart the values were.
 */
#pragma once
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace testing_support {

/// A fresh world for one test, stepped by a fixed frame time.
struct TestWorld {
    engine::World world;
    TestWorld() {
        // The log is shared by the whole process, so it is cleared for each test; the destructor
        // turns echo back on.
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    ~TestWorld() { engine::Log::SetEcho(true); }
    void RunFrames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(dt);
    }
    engine::GameObject* Make(const std::string& name = "GameObject") { return world.CreateGameObject(name); }
};

inline ::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

/// Same rotation (q and -q are the same rotation).
inline ::testing::AssertionResult Near(engine::Quaternion a, engine::Quaternion b, float eps = 1e-4f) {
    // The tolerance applies to the cosine of half the angle between the rotations: with eps 1e-4,
    // they may differ by about 1.6 degrees.
    float d = std::fabs(engine::Quaternion::Dot(a.Normalized(), b.Normalized()));
    if (d >= 1.0f - eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: |dot| = " << d;
}

} // namespace testing_support
