/*
 * Times three small engine jobs: synthesising a sound preset, feeding touch events through a
 * frame, and starting a sound while the channels are full. The input and audio benchmarks build
 * their state before the loop, so that the timed part is one steady frame.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/Content/GameSounds.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

namespace {

// Start-up cost of making one preset (the music loops are the long ones).
void BM_ClipSynthPreset(benchmark::State& state) {
    // Has to come before the names are read, so that the game's own presets are in the list the
    // index picks from.
    GameSounds::Register();
    const std::string name = engine::ClipSynth::PresetNames()[static_cast<size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ClipSynth::Create(name));
    state.SetLabel(name);
}
// Both ends are included, so this runs indices 0 to 10 and relies on at least eleven presets being
// registered.
BENCHMARK(BM_ClipSynthPreset)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// One frame of the input system with ten fingers moving.
void BM_InputFrameTenFingers(benchmark::State& state) {
    engine::World world;
    auto& input = world.AddSystem<engine::InputSystem>();
    input.EnableTouchTracking();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // All ten fingers go down before the loop, so that the motion events continue touches that
    // have already begun.
    for (int f = 0; f < 10; ++f) {
        e.tfinger.fingerId = f;
        input.HandleEvent(e);
    }
    float t = 0.0f;
    for (auto _ : state) {
        // A new position each frame, so that every motion event is a real move.
        t += 0.001f;
        e.type = SDL_FINGERMOTION;
        for (int f = 0; f < 10; ++f) {
            e.tfinger.fingerId = f;
            e.tfinger.x = t;
            e.tfinger.y = t;
            input.HandleEvent(e);
        }
        world.RunFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(input.touches().data());
    }
}
BENCHMARK(BM_InputFrameTenFingers)->Unit(benchmark::kMicrosecond);

// Starting a one-shot and one audio frame with every channel busy (no device: bookkeeping only).
void BM_AudioOneShotsAllChannelsBusy(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::World world;
    world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Settings{false, true});
    auto* source = world.CreateGameObject()->AddComponent<engine::AudioSource>();
    // 22,050 samples a second for 5 s, all zero: a silent mono clip, long beside a frame of 1/60
    // s.
    auto clip = engine::AudioClip::Create("beep", 22050, 1, std::vector<std::int16_t>(22050 * 5));
    // Fills the channels before timing starts, so that the timed one-shots meet them busy from the
    // first iteration.
    for (int i = 0; i < 32; ++i)
        source->PlayOneShot(clip);
    for (auto _ : state) {
        source->PlayOneShot(clip);
        world.RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_AudioOneShotsAllChannelsBusy)->Unit(benchmark::kMicrosecond);

} // namespace
