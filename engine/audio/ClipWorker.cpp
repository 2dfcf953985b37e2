/*
 * Jobs pass through one mutex-guarded deque of weak pointers: Queue appends, Hurry reorders, and
 * either Loop on its own thread or RunQueued on the caller's takes from the front. Both run a job
 * with the mutex released. Stop is final, since nothing resets m_Stopping.
 */
#include "engine/audio/ClipWorker.h"

#include <algorithm>
#include <chrono>

namespace engine {

ClipWorker::~ClipWorker() { Stop(); }

bool ClipWorker::Queue(const std::shared_ptr<ClipJob>& job) {
    std::lock_guard lock(m_Mutex);
    // Tested under the lock Stop sets it with, so no thread can start after Stop.
    if (m_Stopping) return false;
    m_Queue.push_back(job);
    if (m_Background && !m_Thread.joinable()) m_Thread = std::thread([this] { Loop(); });
    m_Wake.notify_one();
    return true;
}

void ClipWorker::Hurry(const std::shared_ptr<ClipJob>& job) {
    std::lock_guard lock(m_Mutex);
    // Neither ordering before the other means the same owner, found without locking each weak
    // pointer.
    auto it = std::find_if(m_Queue.begin(), m_Queue.end(), [&](const std::weak_ptr<ClipJob>& w) {
        return !w.owner_before(job) && !job.owner_before(w);
    });
    if (it == m_Queue.end() || it == m_Queue.begin()) return;
    std::weak_ptr<ClipJob> wanted = *it;
    m_Queue.erase(it);
    m_Queue.push_front(std::move(wanted));
}

void ClipWorker::Stop() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        m_Queue.clear();
    }
    m_Wake.notify_all();
    // Joined outside the mutex, which Loop must retake to see m_Stopping and return.
    if (m_Thread.joinable()) m_Thread.join();
}

size_t ClipWorker::queued() const {
    std::lock_guard lock(m_Mutex);
    return m_Queue.size();
}

int ClipWorker::RunQueued(double seconds) {
    if (m_Background) return 0;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    int ran = 0;
    // A budget of 0 still takes one entry; time is checked only between jobs, so a long one
    // overruns.
    do {
        std::shared_ptr<ClipJob> job;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Stopping || m_Queue.empty()) break;
            job = m_Queue.front().lock();
            m_Queue.pop_front();
        }
        if (job && job->TryRun()) ++ran;
    } while (Clock::now() < until);
    return ran;
}

void ClipWorker::Loop() {
    Platform::NameCurrentThread("ClipWorker");
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
        if (m_Stopping) return;
        std::shared_ptr<ClipJob> job = m_Queue.front().lock();
        m_Queue.pop_front();
        if (!job) continue;
        lock.unlock();
        job->TryRun();
        // The last owner may be this thread once the clip is gone; a job frees only its own data.
        job.reset();
        lock.lock();
    }
}

} // namespace engine
