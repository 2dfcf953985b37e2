#include "engine/render/PngWriter.h"

#include "engine/core/Log.h"

// Private copy of the writer so that no other module's stb symbols can clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        Log::Error("PNG '" + path + "': no picture to write (" + std::to_string(width) + " x " +
                   std::to_string(height) + ")");
        return false;
    }
    int stride = width * 4;
    // Negative stride from the last row writes the bottom-first rows top first.
    const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
    if (!stbi_write_png(path.c_str(), width, height, 4, last, -stride)) {
        Log::Error("PNG '" + path + "': cannot write the file");
        return false;
    }
    return true;
}

} // namespace engine
