#pragma once
#include <optional>

namespace engine {

/// Picks the quality level from how long frames take (for windows): when most frames of a few seconds
/// miss the target frame time the level steps down one; after a longer spell of frames with plenty of
/// headroom it steps back up one, never above the level chosen in QualitySettings. It works through the
/// run override, so the chosen (and stored) level is never changed; at the chosen level it clears the
/// override, so a new choice takes effect at once. A step up that has to be taken back makes the next
/// one wait twice as long, so a level that does not hold is not tried every few seconds.
class AutoQuality {
  public:
    /// Seconds of frames judged at a time.
    static constexpr double k_Window = 3.0;
    /// A window steps down when at least this share of its frames came later than the target frame time
    /// (with a little slack for timer jitter).
    static constexpr double k_MissShare = 0.5;
    static constexpr double k_MissSlack = 1.2;
    /// A frame has headroom when it came in time and its work took at most this share of the target; a
    /// window has it when nearly all its frames do.
    static constexpr double k_Headroom = 0.6;
    static constexpr double k_RoomyShare = 0.9;
    /// Windows with headroom in a row before the first step up.
    static constexpr int k_UpWindows = 3;

    /// One frame, in seconds: from the start of the last frame to the start of this one (the frame as
    /// the player sees it, presenting included), the time this one's update and drawing took (waiting
    /// for the screen excluded), and the target frame time. Returns the level in force afterwards.
    int AddFrame(double frameSeconds, double workSeconds, double targetSeconds);

    /// The level it holds the game at, or none while it follows the chosen level.
    std::optional<int> level() const { return m_Level; }

  private:
    void Judge();

    double m_Elapsed = 0.0;
    int m_Frames = 0;
    int m_Missed = 0;
    int m_Roomy = 0;
    int m_RoomyWindows = 0;
    int m_UpWindows = k_UpWindows;
    /// The level of the last step up, until a window at it passes.
    std::optional<int> m_TriedUp;
    std::optional<int> m_Level;
};

} // namespace engine
