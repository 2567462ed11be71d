/*
 * Wraps the stb PNG functions so that callers deal with owned RGBA8 buffers.
 */
#include "platform/assets/ImageFile.h"

// Static definitions keep these private to this file (libstb is not linked).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace platform {

std::optional<ImagePixels> ReadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    ImagePixels image;
    image.width = w;
    image.height = h;
    // The cast comes first so the product is computed in size_t and not in int.
    image.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

bool WritePng(const std::filesystem::path& file, const ImagePixels& image) {
    // stb reads width * height * 4 bytes unchecked, so a shorter buffer is refused: 2x3 needs 24.
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return false;
    return stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace platform
