/*
 * Reads atlas indexes into shared sprite objects and keeps them by resource path. FindSprite
 * splits a combined name and asks LoadSpriteAtlas, which returns a cached atlas or has
 * ParseSpriteAtlas build one from the JSON text. All sprites of an atlas point at one
 * TextureSource, so its size is settled once for all of them. The cache has no lock, so calls that
 * reach it must not overlap between threads.
 */
#include "platform/assets/Atlas.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include <set>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "atlas";

struct Cache {
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> loaded;
    // Paths that failed to load are remembered, so a sprite asked for every frame does not read
    // the disk and log each time.
    std::set<std::string, std::less<>> failed;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

glm::vec4 ReadVec4(const nlohmann::json& j, glm::vec4 fallback) {
    // A wrong shape gives the fallback, but four entries that are not numbers throw, which
    // ParseSpriteAtlas turns into an error.
    if (!j.is_array() || j.size() != 4) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

}  // namespace

// For a rect of 10, 20, 30, 40 in a 100 by 200 texture this gives 0.1, 0.1, 0.4, 0.3. The size is
// read on each call, so a height cut after the sprite was made still counts. An unknown size
// divides by 1 and leaves pixels.
glm::vec4 Sprite::Uv() const {
    float w = texture && texture->width > 0 ? static_cast<float>(texture->width) : 1.0f;
    float h = texture && texture->height > 0 ? static_cast<float>(texture->height) : 1.0f;
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites.find(spriteName);
    return it == sprites.end() ? nullptr : it->second;
}

std::shared_ptr<SpriteAtlas> ParseSpriteAtlas(std::string_view json,
                                              const std::filesystem::path& pictureFolder,
                                              std::string_view name, std::string* error) {
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "not a JSON object";
        return nullptr;
    }
    // Missing keys and wrong types throw from here on, so one bad sprite rejects the whole atlas.
    try {
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->name = std::string(name);
        atlas->texture = std::make_shared<TextureSource>();
        atlas->texture->file = pictureFolder / doc.at("image").get<std::string>();
        atlas->texture->width = doc.at("width").get<int>();
        atlas->texture->height = doc.at("height").get<int>();
        for (const auto& [spriteName, s] : doc.at("sprites").items()) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = spriteName;
            sprite->texture = atlas->texture;
            sprite->rect = {s.at("x").get<float>(), s.at("y").get<float>(), s.at("w").get<float>(),
                            s.at("h").get<float>()};
            sprite->border = ReadVec4(s.value("border", nlohmann::json()), glm::vec4(0.0f));
            // Without a two-element pivot the sprite keeps its default, the centre.
            if (auto p = s.find("pivot"); p != s.end() && p->is_array() && p->size() == 2) {
                sprite->pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            }
            atlas->sprites[spriteName] = std::move(sprite);
        }
        // The empty rows below the lowest sprite are not uploaded; two rows are kept under it
        // so that filtering at its lower edge still reads the transparent row it was packed on.
        float lowest = 0.0f;
        for (const auto& [spriteName, sprite] : atlas->sprites)
            lowest = std::max(lowest, sprite->rect.y + sprite->rect.w);
        if (!atlas->sprites.empty()) {
            // Adds the two rows, then rounds up to a multiple of 4: a lowest edge at 101 gives 106
            // / 4 * 4 = 104. The clamp keeps the result within the declared height.
            const int rows = (static_cast<int>(std::ceil(lowest)) + 2 + 3) / 4 * 4;
            atlas->texture->height = std::clamp(rows, 1, atlas->texture->height);
        }
        return atlas;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

std::shared_ptr<SpriteAtlas> LoadSpriteAtlas(std::string_view resourcePath) {
    Cache& cache = TheCache();
    if (auto it = cache.loaded.find(resourcePath); it != cache.loaded.end()) return it->second;
    if (cache.failed.count(resourcePath)) return nullptr;
    std::shared_ptr<SpriteAtlas> atlas;
    // This text stands when the file is not found or cannot be read; the parser replaces it with
    // its own reason.
    std::string error = "missing";
    if (auto file = FindResource(resourcePath, {".json"})) {
        if (auto text = ReadFileText(*file))
            atlas = ParseSpriteAtlas(*text, file->parent_path(), resourcePath, &error);
    }
    if (!atlas) {
        Logf(LogLevel::Warning, kTag, "cannot load sprite atlas {}: {}", resourcePath, error);
        cache.failed.emplace(resourcePath);
        return nullptr;
    }
    cache.loaded.emplace(std::string(resourcePath), atlas);
    return atlas;
}

std::shared_ptr<Sprite> FindSprite(std::string_view atlasAndSprite) {
    // The last slash splits the name, so "UI/Common/ok" means sprite "ok" of "Atlas/UI/Common".
    size_t slash = atlasAndSprite.rfind('/');
    if (slash == std::string_view::npos) return nullptr;
    auto atlas = LoadSpriteAtlas("Atlas/" + std::string(atlasAndSprite.substr(0, slash)));
    return atlas ? atlas->GetSprite(atlasAndSprite.substr(slash + 1)) : nullptr;
}

void ClearSpriteAtlasCache() {
    // Atlases still held elsewhere stay alive, but the next load builds a separate object. Failed
    // paths get another try.
    TheCache().loaded.clear();
    TheCache().failed.clear();
}

}  // namespace platform
