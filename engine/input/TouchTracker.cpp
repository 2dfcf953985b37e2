/*
 * Folds queued raw events into per-frame touch states. Advance drops the slots that ended last
 * frame, resets the rest to Stationary and replays the queue through Apply. An event that Apply
 * refuses returns to the queue and holds back later events of its source. The slots are then
 * copied to the public list, so Queue and CancelAll show no effect there until the next Advance.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace engine {

namespace {
bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
} // namespace

void TouchTracker::Queue(const TouchEvent& event) { m_Queue.push_back(event); }

void TouchTracker::CancelAll() {
    for (const Slot& s : m_Slots)
        if (!IsOver(s.touch.phase)) Queue({s.source, TouchEvent::Kind::Cancel, s.touch.position, -1});
}

size_t TouchTracker::activeCount() const {
    return static_cast<size_t>(
        std::count_if(m_Slots.begin(), m_Slots.end(), [](const Slot& s) { return !IsOver(s.touch.phase); }));
}

TouchTracker::Slot* TouchTracker::Find(const TouchSource& source) {
    for (Slot& s : m_Slots)
        if (s.source == source) return &s;
    return nullptr;
}

// Gives the preferred id if it is non-negative and unused, else the smallest unused one: with 0
// and 2 taken, preferring 2 gives 1. A touch that ended this frame still holds its id.
int TouchTracker::FreeId(int preferred) const {
    auto used = [this](int id) {
        return std::any_of(m_Slots.begin(), m_Slots.end(), [id](const Slot& s) { return s.touch.fingerId == id; });
    };
    if (preferred >= 0 && !used(preferred)) return preferred;
    int id = 0;
    while (used(id))
        ++id;
    return id;
}

bool TouchTracker::Apply(const TouchEvent& e) {
    Slot* slot = Find(e.source);
    switch (e.kind) {
    case TouchEvent::Kind::Down: {
        if (slot) {
            if (IsOver(slot->touch.phase)) return false;
            // A second down from a source that is already down carries only a position.
            return Apply({e.source, TouchEvent::Kind::Move, e.position, -1});
        }
        // True consumes the event. With no slot made, this source's later moves and its up are
        // consumed too.
        if (!m_MultiTouch && activeCount() > 0) return true;
        Slot s;
        s.source = e.source;
        s.touch.fingerId = FreeId(e.preferredId);
        s.touch.position = e.position;
        s.touch.phase = TouchPhase::Began;
        m_Slots.push_back(s);
        return true;
    }
    case TouchEvent::Kind::Move:
        if (!slot) return true;
        if (IsOver(slot->touch.phase)) return false;
        if (e.position == slot->touch.position) return true;
        // A touch's first frame reports no movement, so that a recording replays exactly.
        if (slot->touch.phase != TouchPhase::Began) {
            slot->touch.deltaPosition += e.position - slot->touch.position;
            slot->touch.phase = TouchPhase::Moved;
        }
        slot->touch.position = e.position;
        return true;
    case TouchEvent::Kind::Up:
    case TouchEvent::Kind::Cancel:
        if (!slot) return true;
        if (slot->touch.phase == TouchPhase::Began || IsOver(slot->touch.phase)) return false;
        // Adds to moves already applied this frame: from x 10, a move to 13 and an up at 15 give a
        // delta of 5.
        slot->touch.deltaPosition += e.position - slot->touch.position;
        slot->touch.position = e.position;
        slot->touch.phase = e.kind == TouchEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    return true;
}

void TouchTracker::Advance() {
    // Must come before the reset below, which would turn ended touches back into Stationary ones.
    std::erase_if(m_Slots, [](const Slot& s) { return IsOver(s.touch.phase); });
    for (Slot& s : m_Slots) {
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = {};
    }
    std::vector<TouchEvent> pending = std::move(m_Queue);
    m_Queue.clear();
    std::vector<TouchSource> waiting;
    for (const TouchEvent& e : pending) {
        // Keeps each source's events in order. For down, up, down in one frame the up waits, and
        // the second down must wait behind it or Apply would treat it as a move.
        bool blocked = std::find(waiting.begin(), waiting.end(), e.source) != waiting.end();
        if (blocked || !Apply(e)) {
            if (!blocked) waiting.push_back(e.source);
            m_Queue.push_back(e);
        }
    }
    m_Touches.clear();
    for (const Slot& s : m_Slots)
        m_Touches.push_back(s.touch);
}

} // namespace engine
