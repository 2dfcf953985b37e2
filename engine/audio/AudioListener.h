#pragma once

namespace engine {

/// The listener's global volume and pause, for game code; they live in the current world's
/// AudioSystem. Without one, the volume reads 1 and changes are ignored.
class AudioListener {
  public:
    /// 0 silent, 1 full; multiplies every source.
    static float volume();
    static void SetVolume(float volume);
    /// While paused no sound advances or is heard; new plays wait too.
    static bool pause();
    static void SetPause(bool paused);
};

} // namespace engine
