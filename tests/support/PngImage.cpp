/*
 * Compiles stb_image privately into this source and uses it to fill the picture's size and pixels.
 */
#include "tests/support/PngImage.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace testing_support {

bool PngImage::Load(const std::string& path) {
    int n = 0;
    // The final 3 asks for three channels whatever the file holds, so 10 x 4 pixels give 120
    // bytes.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 3u);
    stbi_image_free(data);
    return true;
}

} // namespace testing_support
