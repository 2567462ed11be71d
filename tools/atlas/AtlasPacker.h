#pragma once
// Rasterises a folder of SVG sprites and packs them into one PNG plus a JSON index.

#include <filesystem>
#include <string>
#include <vector>

namespace atlas {

struct SpriteBox {
    std::string name;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// Shelf packing, tallest first, into the smallest power-of-two square (up to `maxSize`)
// that holds every box with `padding` pixels around each. False when they do not fit.
bool Pack(std::vector<SpriteBox>& boxes, int padding, int maxSize, int& atlasWidth, int& atlasHeight);

// Builds <out>/<name>.png and <out>/<name>.json from <in>/*.svg; false with a message.
bool BuildAtlas(const std::string& name, const std::filesystem::path& in, const std::filesystem::path& out,
                std::string& error);

}  // namespace atlas
