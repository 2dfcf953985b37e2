#pragma once
#include <chrono>
#include <optional>
#include <vector>

namespace app {

/// Real time per frame, for a run to be checked for stutter: each frame lasts from its start to the
/// next frame's start (the last one to the end of the run), waits for the screen included.
class FrameTimes {
  public:
    struct Figures {
        double median = 0.0;
        double p99 = 0.0;
        double max = 0.0;
    };

    /// A frame starts (or the run ends): closes the frame before it, if one is open.
    void Mark();
    /// No frame runs for a while (the window in the background): the time away is no frame's.
    void Interrupted() { m_Open.reset(); }
    /// One frame of `ms` milliseconds.
    void Add(double ms) { m_Ms.push_back(ms); }

    /// Median (the mean of the middle two for an even count), 99th percentile (nearest rank) and
    /// largest, in milliseconds; nothing before a frame has been closed.
    std::optional<Figures> Summary() const;
    size_t count() const { return m_Ms.size(); }

  private:
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> m_Open;
    /// Every frame's time: about 1 MB an hour at 60 frames a second.
    std::vector<double> m_Ms;
};

} // namespace app
