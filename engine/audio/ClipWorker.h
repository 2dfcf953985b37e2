#pragma once
#include "engine/audio/ClipJob.h"
#include "engine/core/Platform.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

/// One background thread that makes clips' samples in the order they were queued, so loading a
/// scene does not wait for its sounds. The thread starts with the first job. It holds its jobs
/// weakly: a job whose clip is gone is skipped. Stopping lets the job in hand finish and leaves the
/// rest queued; a clip whose samples are asked for later makes them on the asking thread.
/// Without a background thread (where the platform has none) the jobs wait for RunQueued, which the
/// owner calls once a frame with a time budget.
class ClipWorker {
  public:
    explicit ClipWorker(bool background = Platform::k_Threads) : m_Background(background) {}
    /// Stops.
    ~ClipWorker();
    ClipWorker(const ClipWorker&) = delete;
    ClipWorker& operator=(const ClipWorker&) = delete;

    /// False once stopped: the job is not taken.
    bool Queue(const std::shared_ptr<ClipJob>& job);
    /// Moves a queued job to the front (a clip that is already wanted).
    void Hurry(const std::shared_ptr<ClipJob>& job);
    /// Waits for the job in hand, if any, and ends the thread; later jobs are not run.
    void Stop();
    /// Jobs waiting for the thread.
    size_t queued() const;
    /// Without a background thread: runs queued jobs here, front first, until `seconds` have passed
    /// (at least one job when any is queued). Returns how many ran. With one: does nothing.
    int RunQueued(double seconds);
    bool background() const { return m_Background; }

  private:
    void Loop();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::weak_ptr<ClipJob>> m_Queue;
    bool m_Stopping = false;
    const bool m_Background;
    std::thread m_Thread;
};

} // namespace engine
