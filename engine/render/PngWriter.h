#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes RGBA8 pixels as a PNG file.
class PngWriter {
  public:
    /// `rgba` holds width x height pixels, rows bottom first (as GL reads them); the file is written
    /// top row first, whole or not at all. False (with an error-log line naming the path) when it cannot
    /// be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

} // namespace engine
