#include "engine/render/PngWriter.h"

#include "engine/core/FileOutput.h"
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
    // Encoded in memory first, so that the file is written (and checked) in one piece.
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    std::string error;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, last, -stride)) error = "cannot encode the picture";
    if (error.empty() && FileOutput::WriteWhole(path, png, error)) return true;
    Log::Error("PNG '" + path + "': " + error);
    return false;
}

} // namespace engine
