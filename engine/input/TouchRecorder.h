#pragma once
#include "engine/input/Touch.h"
#include "engine/input/TouchScript.h"

#include <fstream>
#include <string>
#include <vector>

namespace engine {

/// Writes every change of the touch list to a file in the touch-script format, so that the run's
/// touches can be replayed exactly. Stationary frames are left out; the replay implies them.
class TouchRecorder {
  public:
    /// Opens (and truncates) the file; false with `error` set when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const { return m_Out.is_open(); }
    void Write(long long frame, const std::vector<Touch>& touches);
    /// A focus or pause change, delivered at the start of `frame` when replayed.
    void WriteAppEvent(long long frame, TouchScript::AppEvent::Kind kind, bool value);
    void Close();

    /// One line of the format, numbers written so that they read back to the same floats.
    static std::string FormatLine(long long frame, const Touch& touch);

  private:
    void StopIfFailed();

    std::ofstream m_Out;
    std::string m_Path;
};

} // namespace engine
