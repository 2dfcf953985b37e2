/*
 * Gives audio tests a short sine clip and a fresh world with one audio source, which a test steps
 * by hand in frames of fixed length. The world owns both the audio system and the source, so the
 * two raw pointers are good only while the world lives.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace audiotest {

/// A mono 22050 Hz sine clip of the given length.
inline std::shared_ptr<engine::AudioClip> Beep(const std::string& name, double seconds) {
    // The length is cut to whole samples: 0.5 s gives 11025.
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * 22050));
    // A step of 0.2 radians per sample is about 702 Hz at this rate.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.2));
    return engine::AudioClip::Create(name, 22050, 1, std::move(s));
}

/// A world with an audio system on SDL's dummy driver and one source.
class AudioFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is shared by the whole process, so messages of an earlier test must not be left
        // in it.
        engine::Log::Clear();
        engine::Log::SetEcho(false);
        audio = &world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Settings{true, true});
        source = world.CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    /// 1/60 s frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(1.0f / 60.0f);
    }

    engine::World world;
    engine::AudioSystem* audio = nullptr;
    engine::AudioSource* source = nullptr;
};

} // namespace audiotest
