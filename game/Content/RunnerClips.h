#pragma once

/// The runners' animation clips, named for `content/animators/runner.json`: "Idle", "Run" (with a
/// limp), "JumpTuck", "JumpSplit", "Flinch" (a hit, over the upper body) and the menu's poses and
/// dances "Wave", "Cheer", "SideStep", "Flex", "Spin", "JumpingJacks".
class RunnerClips {
  public:
    /// Registers every clip with the engine's animation.
    static void Register();
};
