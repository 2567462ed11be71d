#pragma once
// Sprite atlases: one packed PNG plus a JSON index of named sprites ("Atlas/Common" →
// Atlas/Common.json and the PNG it names). The picture is decoded only when something draws
// it, so loading an atlas on the headless backend costs just the index.

#include <glm/glm.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The picture behind an atlas or a material texture; the renderer uploads it once. `height`
// is the rows that are uploaded: an atlas's picture is cut below its lowest sprite (packers
// leave the rest empty), and its sprites' texture coordinates follow the cut height.
struct TextureSource {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

struct Sprite {
    std::string name;
    std::shared_ptr<TextureSource> texture;
    glm::vec4 rect{0.0f};    // x, y, w, h in atlas pixels, y from the top
    glm::vec4 border{0.0f};  // nine-slice insets in pixels: left, bottom, right, top
    glm::vec2 pivot{0.5f};

    glm::vec2 Size() const { return {rect.z, rect.w}; }
    // Texture coordinates of the sprite's corners: u0, v0 (top-left), u1, v1 (bottom-right).
    glm::vec4 Uv() const;
};

struct SpriteAtlas {
    std::string name;  // resource path
    std::shared_ptr<TextureSource> texture;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;

    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
};

// Parses an atlas index; `pictureFolder` is where the PNG it names lives. Null (with the
// reason in `error`) on malformed text.
std::shared_ptr<SpriteAtlas> ParseSpriteAtlas(std::string_view json,
                                              const std::filesystem::path& pictureFolder,
                                              std::string_view name, std::string* error);
// Loads an atlas by resource path, once: later calls return the same atlas. Null when the
// resource is missing or malformed (logged once per path).
std::shared_ptr<SpriteAtlas> LoadSpriteAtlas(std::string_view resourcePath);
// "Common/zhezhao" → the sprite "zhezhao" of "Atlas/Common"; null when either is missing.
std::shared_ptr<Sprite> FindSprite(std::string_view atlasAndSprite);
// Forgets loaded atlases (tests).
void ClearSpriteAtlasCache();

}  // namespace platform
