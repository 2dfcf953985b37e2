/*
 * Runs queued clip jobs one at a time on a thread that the first Queue call starts. The mutex
 * guards the queue and the stop flag; Loop gives it up while a job runs, so Queue and Hurry need
 * not wait for one. After Stop no job is taken again.
 */
#include "engine/audio/ClipWorker.h"

#include <pthread.h>

#include <algorithm>

namespace engine {

ClipWorker::~ClipWorker() { Stop(); }

bool ClipWorker::Queue(const std::shared_ptr<ClipJob>& job) {
    std::lock_guard lock(m_Mutex);
    if (m_Stopping) return false;
    m_Queue.push_back(job);
    if (!m_Thread.joinable()) m_Thread = std::thread([this] { Loop(); });
    m_Wake.notify_one();
    return true;
}

void ClipWorker::Hurry(const std::shared_ptr<ClipJob>& job) {
    std::lock_guard lock(m_Mutex);
    // Compares ownership rather than pointers, which needs no lock() and also works on entries
    // whose job is gone.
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
    // Joined outside the lock, because Loop has to take the mutex again to see m_Stopping.
    if (m_Thread.joinable()) m_Thread.join();
}

size_t ClipWorker::queued() const {
    std::lock_guard lock(m_Mutex);
    return m_Queue.size();
}

void ClipWorker::Loop() {
    // Named, so profilers and debuggers show whose time it is.
    pthread_setname_np(pthread_self(), "ClipWorker");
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
