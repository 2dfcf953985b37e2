#pragma once

/// The game's sounds as synthesis recipes: short effects ("click", "coin", "key", "explosion",
/// "cannon-shot", "whoosh", "chime", "drum-roll", "crunch", and the hit feedback's "hit", "knock-out" and
/// "miss") and two music loops ("menu-music",
/// "race-music"). Audio clip files name them as their "preset".
class GameSounds {
  public:
    /// Registers every recipe with the engine's synthesiser.
    static void Register();
};
