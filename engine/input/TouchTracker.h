#pragma once
#include "engine/input/Touch.h"
#include "engine/input/TouchEvent.h"

#include <vector>

namespace engine {

/// Folds raw touch events into one touch list per frame. Every touch shows a Began frame and a
/// later Ended or Canceled frame, and stays in the list in the frame it ends: an event that would
/// end a touch in the frame it began (or restart a touch in the frame it ended) waits for the next
/// frame, together with the events of that source that follow it.
class TouchTracker {
  public:
    void Queue(const TouchEvent& event);
    /// Builds this frame's list from the events queued since the previous call.
    void Advance();
    /// In the order the touches began.
    const std::vector<Touch>& touches() const { return m_Touches; }
    /// Queues a cancel for every touch that is still down.
    void CancelAll();
    /// When off, a new touch is ignored while another one is down.
    void SetMultiTouch(bool enabled) { m_MultiTouch = enabled; }
    bool multiTouch() const { return m_MultiTouch; }
    /// Touches down (not ended) as of the last Advance.
    size_t activeCount() const;

  private:
    struct Slot {
        TouchSource source;
        Touch touch;
    };
    /// Applies the event this frame; false when it has to wait for the next frame.
    bool Apply(const TouchEvent& event);
    Slot* Find(const TouchSource& source);
    int FreeId(int preferred) const;

    std::vector<Slot> m_Slots;
    std::vector<TouchEvent> m_Queue;
    std::vector<Touch> m_Touches;
    bool m_MultiTouch = true;
};

} // namespace engine
