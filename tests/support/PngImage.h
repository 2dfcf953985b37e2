#pragma once
#include <string>
#include <vector>

namespace testing_support {

/// A PNG the binary wrote, read back as 8-bit RGB with rows from the top.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    /// False when the file is missing or not a picture.
    bool Load(const std::string& path);
    /// The red, green and blue bytes of a pixel.
    const unsigned char* Pixel(int x, int yFromTop) const {
        return &rgb[(static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3u];
    }
};

} // namespace testing_support
