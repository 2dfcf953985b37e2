#pragma once
#include <algorithm>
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
    /// How many pixels of the box [x0, x1) x [y0, y1) (clipped to the picture) pass `test(pixel)`.
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }
};

} // namespace testing_support
