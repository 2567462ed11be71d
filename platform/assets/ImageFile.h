#pragma once
// RGBA8 pictures read from and written to PNG files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, straight alpha

    bool Empty() const { return width <= 0 || height <= 0; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// With `maxRows` > 0 only the picture's first rows are read (the rest is never decoded), and
// `height` says how many came.
std::optional<ImagePixels> ReadPng(const std::filesystem::path& file, int maxRows = 0);
// Reads a picture a band of `bandRows` rows at a time, so that a caller copying it elsewhere
// (a texture) never holds it whole: `size(width, rows)` once, then `band(firstRow, rowCount,
// rgba)` top to bottom. Should a band-wise read fail part way, `size` comes again and the
// picture follows as one band. False when it cannot be read at all.
bool ReadPngInBands(const std::filesystem::path& file, int maxRows, int bandRows,
                    const std::function<void(int width, int rows)>& size,
                    const std::function<void(int firstRow, int rowCount, const uint8_t* rgba)>& band);
bool WritePng(const std::filesystem::path& file, const ImagePixels& image);

}  // namespace platform
