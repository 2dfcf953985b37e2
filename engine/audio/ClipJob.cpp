/*
 * Makes one clip's samples a single time and hands them out. TryRun and Wait both look at the
 * state under the mutex, and whichever finds it Queued calls Run, which moves it to Running and
 * then Done. The Take methods move the results out, so a second call returns an empty vector.
 */
#include "engine/audio/ClipJob.h"

#include <utility>

namespace engine {

ClipJob::ClipJob(Make make, int frequency, int channels, std::optional<DeviceFormat> device)
    : m_Make(std::move(make)), m_Frequency(frequency), m_Channels(channels), m_Device(device) {}

bool ClipJob::TryRun() {
    std::unique_lock lock(m_Mutex);
    if (m_State != State::Queued) return false;
    Run(lock);
    return true;
}

void ClipJob::Wait() {
    std::unique_lock lock(m_Mutex);
    if (m_State == State::Queued) Run(lock);
    // Blocks only while another thread runs the job; after Run above the state is already Done.
    m_Finished.wait(lock, [this] { return m_State == State::Done; });
}

void ClipJob::Run(std::unique_lock<std::mutex>& lock) {
    m_State = State::Running;
    // Made without the lock, so that done() and a second caller's wait do not stall on it.
    lock.unlock();
    std::vector<std::int16_t> samples = m_Make();
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (m_Device && !samples.empty()) bytes = m_Device->Convert(samples, m_Frequency, m_Channels, error);
    lock.lock();
    m_Samples = std::move(samples);
    m_DeviceBytes = std::move(bytes);
    m_Error = std::move(error);
    // Frees whatever the maker captured, even while others still hold the job.
    m_Make = nullptr;
    m_State = State::Done;
    m_Done.store(true, std::memory_order_release);
    m_Finished.notify_all();
}

std::vector<std::int16_t> ClipJob::TakeSamples() {
    Wait();
    std::lock_guard lock(m_Mutex);
    return std::exchange(m_Samples, {});
}

std::vector<std::uint8_t> ClipJob::TakeDeviceBytes(std::string& error) {
    std::lock_guard lock(m_Mutex);
    if (m_State != State::Done) return {};
    error = std::move(m_Error);
    return std::exchange(m_DeviceBytes, {});
}

} // namespace engine
