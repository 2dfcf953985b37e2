#pragma once
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Makes the game's sounds in code, so nothing has to be downloaded or shipped: short effects and
/// two music loops, each a mono clip named after its preset. The same preset always gives the same
/// samples (the noise is seeded per preset and never touches the game's random source).
class ClipSynth {
  public:
    static constexpr int k_SampleRate = 22050;

    /// "click", "coin", "key", "explosion", "cannon-shot", "whoosh", "chime", "drum-roll", "crunch",
    /// "menu-music", "race-music".
    static const std::vector<std::string>& PresetNames();
    /// Null, with an error line naming the preset, for an unknown name.
    static std::shared_ptr<AudioClip> Create(const std::string& preset);
};

} // namespace engine
