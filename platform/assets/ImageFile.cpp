/*
 * Decodes PNG files to 4 bytes a pixel and encodes them back. Where libpng's header is found,
 * ReadRows decodes row by row, into one full buffer or into a band that is reused; elsewhere it is
 * a stub that returns false. Both readers try ReadRows first and fall back to a whole decode by
 * stb_image, so a caller gets the same layout whichever path ran. Writing goes through
 * stb_image_write alone.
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

// The browser build has no libpng: it decodes pictures whole.
#if __has_include(<png.h>)
#define CADENCE_ROW_BY_ROW_PNG 1
#include <png.h>
#endif

#include <algorithm>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

#ifdef CADENCE_ROW_BY_ROW_PNG
// Owns the C handles, so that each early return of ReadRows releases whatever had been made by
// then.
struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// Row by row with libpng: only the rows kept are ever held, where a whole decode holds the
// compressed rows, the picture and a copy of it at once (48 MiB for a 2048-square atlas).
// False for what this reader leaves to the whole decode (interlaced pictures, errors).
// `bandRows` rows are decoded into `buffer` and handed to `band` before the next are read;
// `bandRows` <= 0 keeps every row in `buffer`.
bool ReadRows(const std::filesystem::path& path, int maxRows, int bandRows, std::vector<uint8_t>& buffer,
              const std::function<void(int, int)>& size,
              const std::function<void(int, int, const uint8_t*)>& band) {
    PngFile f;
    f.file = std::fopen(path.c_str(), "rb");
    if (!f.file) return false;
    f.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!f.png) return false;
    f.info = png_create_info_struct(f.png);
    if (!f.info) return false;
    // libpng reports errors by jumping back here, so a failure in a later png_ call ends as false,
    // perhaps after `size` and some bands were handed over. `f` is built before this point, so its
    // destructor still runs.
    if (setjmp(png_jmpbuf(f.png))) return false;
    png_init_io(f.png, f.file);
    png_read_info(f.png, f.info);
    if (png_get_interlace_type(f.png, f.info) != PNG_INTERLACE_NONE) return false;
    const int colour = png_get_color_type(f.png, f.info);
    if (png_get_bit_depth(f.png, f.info) == 16) png_set_strip_16(f.png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(f.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(f.png);
    if (png_get_bit_depth(f.png, f.info) < 8) png_set_expand(f.png);
    if (png_get_valid(f.png, f.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(f.png);
    // Without an alpha channel or a tRNS chunk the pixels have 3 bytes by now, and an opaque
    // fourth is added.
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(f.png, f.info, PNG_INFO_tRNS))
        png_set_filler(f.png, 0xFF, PNG_FILLER_AFTER);
    // Makes `info` describe the converted rows, which the row length check below relies on.
    png_read_update_info(f.png, f.info);
    const auto width = static_cast<int>(png_get_image_width(f.png, f.info));
    const auto height = static_cast<int>(png_get_image_height(f.png, f.info));
    // The buffer counts on 4 bytes a pixel: a picture 100 wide must give 400 bytes a row, or
    // png_read_row would write past its slot.
    if (png_get_rowbytes(f.png, f.info) != static_cast<size_t>(width) * 4) return false;
    const int rows = maxRows > 0 ? std::min(maxRows, height) : height;
    // With a height of 1000, maxRows 300 and bandRows 128, the bands start at rows 0, 128 and 256
    // and hold 128, 128 and 44 rows.
    const int perBand = bandRows > 0 ? std::min(bandRows, rows) : rows;
    const size_t stride = static_cast<size_t>(width) * 4;
    buffer.resize(stride * perBand);
    if (size) size(width, rows);
    for (int y = 0; y < rows; y += perBand) {
        const int n = std::min(perBand, rows - y);
        for (int i = 0; i < n; ++i) png_read_row(f.png, &buffer[stride * i], nullptr);
        // The next band overwrites this buffer, so `band` must use or copy the rows before it
        // returns.
        if (band) band(y, n, buffer.data());
    }
    return true;
}
#else
bool ReadRows(const std::filesystem::path&, int, int, std::vector<uint8_t>&,
              const std::function<void(int, int)>&, const std::function<void(int, int, const uint8_t*)>&) {
    return false;
}
#endif

}  // namespace

std::optional<ImagePixels> ReadPng(const std::filesystem::path& file, int maxRows) {
    ImagePixels rows;
    if (ReadRows(
            file, maxRows, 0, rows.rgba, [&](int w, int h) { rows.width = w, rows.height = h; }, nullptr))
        return rows;
    // A failed row read may have left `rows` partly filled, so the fallback builds a fresh image.
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    ImagePixels image;
    image.width = w;
    image.height = maxRows > 0 ? std::min(maxRows, h) : h;
    image.rgba.assign(data, data + static_cast<size_t>(w) * image.height * 4);
    stbi_image_free(data);
    return image;
}

bool ReadPngInBands(const std::filesystem::path& file, int maxRows, int bandRows,
                    const std::function<void(int, int)>& size,
                    const std::function<void(int, int, const uint8_t*)>& band) {
    std::vector<uint8_t> buffer;
    if (ReadRows(file, maxRows, bandRows, buffer, size, band)) return true;
    // ReadPng tries the row reader once more before stb_image, but without the callbacks, so the
    // caller hears nothing until the whole picture is there.
    auto whole = ReadPng(file, maxRows);
    if (!whole) return false;
    size(whole->width, whole->height);
    band(0, whole->height, whole->rgba.data());
    return true;
}

bool WritePng(const std::filesystem::path& file, const ImagePixels& image) {
    // With fewer bytes than width * height * 4 the encoder would read past the vector; surplus
    // bytes are ignored.
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return false;
    return stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace platform
