#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace audiotest {

/// Holds a background synthesis at its start until the test opens it, so a test decides what is made
/// when. Every wait is bounded (ten seconds), so a broken worker fails the test instead of hanging it.
class SynthGate {
  public:
    static constexpr std::chrono::seconds k_Patience{10};

    /// Called by the recipe: counts the start, then waits for the gate.
    void Pass() {
        std::unique_lock lock(m_Mutex);
        ++m_Started;
        m_Changed.notify_all();
        m_Changed.wait_for(lock, k_Patience, [this] { return m_Open; });
    }
    void Open() {
        std::lock_guard lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    /// True once `n` recipes have started.
    bool WaitStarted(int n) {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, k_Patience, [&] { return m_Started >= n; });
    }
    int started() {
        std::lock_guard lock(m_Mutex);
        return m_Started;
    }

  private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false;
    int m_Started = 0;
};

} // namespace audiotest
