#pragma once

/// The menu's "Music" and "Sound" switches as the audio system hears them: stored 1 = on (the
/// default), 0 = off. Music is every looping main clip, effects everything else. They govern the race menu
/// and the race it starts; the campaign's audio manager sets the same two groups from its own settings.
class SoundSwitches {
  public:
    static constexpr const char* k_MusicKey = "Music";
    static constexpr const char* k_SoundKey = "Sound";

    /// Reads both stored switches and mutes or unmutes the current world's music and effects.
    static void Apply();
    static bool MusicOn();
    static bool SoundOn();
};
