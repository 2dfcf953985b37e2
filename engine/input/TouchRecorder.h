#pragma once
#include "engine/core/FileOutput.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchScript.h"

#include <string>
#include <vector>

namespace engine {

/// Writes every change of the touch list to a file in the touch-script format, so that the run's
/// touches can be replayed exactly. Stationary frames are left out; the replay implies them. The
/// lines go to "<path>.part" as they happen (a run that dies leaves them there) and the file gets
/// its name when the recording is closed with every write done.
class TouchRecorder {
  public:
    /// Opens (and truncates) the file; false with `error` set when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const { return m_Out.isOpen(); }
    void Write(long long frame, const std::vector<Touch>& touches);
    /// A focus or pause change, delivered at the start of `frame` when replayed.
    void WriteAppEvent(long long frame, TouchScript::AppEvent::Kind kind, bool value);
    /// A wheel turn, key or right / middle mouse button change.
    void WriteDeviceEvent(const TouchScript::DeviceEvent& event);
    /// Puts the recording in place; false with `error` set (and no file left) when any write
    /// failed. Closing a recorder that is not open succeeds.
    bool Close(std::string& error);

    /// One line of the format, numbers written so that they read back to the same floats.
    static std::string FormatLine(long long frame, const Touch& touch);

  private:
    FileOutput m_Out;
    std::string m_Path;
};

} // namespace engine
