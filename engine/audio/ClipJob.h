#pragma once
#include "engine/audio/DeviceFormat.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The making of one clip's samples, run once by whichever thread gets there first: the clip worker
/// in the background, or the first caller that cannot wait (that one makes them itself; a caller that
/// comes while the worker is at it waits for the worker). With a device format it also converts the
/// samples for the device, straight after making them. Shared by the clip, the worker and the audio
/// system, so whichever lets go last frees it.
class ClipJob {
  public:
    using Make = std::function<std::vector<std::int16_t>()>;

    /// `frequency` and `channels` describe what `make` returns; `device` (if any) is what to convert to.
    ClipJob(Make make, int frequency, int channels, std::optional<DeviceFormat> device);
    ClipJob(const ClipJob&) = delete;
    ClipJob& operator=(const ClipJob&) = delete;

    /// Runs the job unless another thread has started it; true when this call ran it.
    bool TryRun();
    /// Until the job is done, running it here if nobody has started it.
    void Wait();
    /// True once the samples (and the device copy) are made. Never blocks.
    bool done() const { return m_Done.load(std::memory_order_acquire); }

    /// The samples, after `Wait`; later calls get nothing.
    std::vector<std::int16_t> TakeSamples();
    /// The device copy once done (empty without one); later calls get nothing. `error` says why a
    /// conversion failed.
    std::vector<std::uint8_t> TakeDeviceBytes(std::string& error);

  private:
    void Run(std::unique_lock<std::mutex>& lock);

    enum class State { Queued, Running, Done };
    Make m_Make;
    int m_Frequency;
    int m_Channels;
    std::optional<DeviceFormat> m_Device;

    std::mutex m_Mutex;
    std::condition_variable m_Finished;
    State m_State = State::Queued;
    std::atomic<bool> m_Done{false};
    std::vector<std::int16_t> m_Samples;
    std::vector<std::uint8_t> m_DeviceBytes;
    std::string m_Error;
};

} // namespace engine
