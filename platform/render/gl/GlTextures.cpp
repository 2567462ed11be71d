/*
 * Owns the GL textures that the renderer draws with and hands out their names. Init has to run
 * first with a current context, because the white texel it makes is the fallback for whatever
 * cannot be loaded. Files load on first use through ForFile, and resource paths resolve to files
 * and go through the same cache. BeginFrame advances the frame counter that ForFile stamps on
 * entries, and deletes textures left idle too long. Glyphs travel separately, from the text
 * layout's atlas to texture unit 1.
 */
#include "platform/render/gl/GlTextures.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/assets/ImageFile.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/render/TextLayout.h"

namespace platform::gl {

void TextureCache::Init() {
    uint8_t white[4] = {255, 255, 255, 255};
    white_ = Make(1, 1, white, false);
    particleDot_ = MakeSoftDot();
    // Only the sampling state is set here; the storage arrives with the first UploadGlyphs.
    glGenTextures(1, &glyphs_);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// With a null `rgba` this only allocates storage, which Load then fills band by band. The new
// texture stays bound on unit 0.
GLuint TextureCache::Make(int w, int h, const uint8_t* rgba, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glActiveTexture(GL_TEXTURE0);  // unit 1 keeps the glyph atlas
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // No mip levels are uploaded, and GL's default minifying filter needs them, so without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// The default particle: a white dot fading smoothly to its rim.
GLuint TextureCache::MakeSoftDot() {
    constexpr int n = 64;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Texel centres map to -1..1: column 0 gives -0.984 and column 63 gives 0.984. The
            // corners lie farther than 1 from the centre, so their alpha clamps to 0.
            glm::vec2 d{(x + 0.5f) / n * 2.0f - 1.0f, (y + 0.5f) / n * 2.0f - 1.0f};
            float a = std::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
            // Smoothstep flattens both ends of the fade: 0.5 stays 0.5, while 0.25 drops to about
            // 0.16.
            a = a * a * (3.0f - 2.0f * a);
            px[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return Make(n, n, px.data(), false);
}

GLuint TextureCache::Load(const std::filesystem::path& file, bool repeat, int rows) {
    // Sent a band of rows at a time: the driver's copy is the only whole one ever held.
    constexpr int kBandRows = 64;
    GLuint t = 0;
    int width = 0, height = 0;
    // Dropping an earlier texture first keeps a repeated size call from leaking one.
    auto size = [&](int w, int h) {
        if (t) glDeleteTextures(1, &t);
        t = Make(w, h, nullptr, repeat);
        width = w;
        height = h;
    };
    auto band = [&](int y, int n, const uint8_t* rgba) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, n, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    };
    if (ReadPngInBands(file, rows, kBandRows, size, band)) {
        Logf(LogLevel::Info, "render", "uploaded picture {} ({} x {})", file.string(), width, height);
        return t;
    }
    // Reading can fail after the storage was made, so the partly filled texture is deleted here.
    if (t) glDeleteTextures(1, &t);
    Logf(LogLevel::Warning, "render", "cannot read picture {}", file.string());
    return white_;
}

// `repeat` and `rows` count only when the file is loaded; later calls get the existing texture
// whatever they pass. A zero texture means never loaded or released, and both lead to Load.
GLuint TextureCache::ForFile(const std::filesystem::path& file, bool repeat, int rows) {
    // Looked up by the path's own string: a frame of sprites builds no keys.
    auto it = files_.find(file.native());
    if (it == files_.end()) it = files_.emplace(file.native(), FileTexture{}).first;
    FileTexture& entry = it->second;
    if (entry.texture == 0) entry.texture = Load(file, repeat, rows);
    entry.lastFrame = frame_;
    return entry.texture;
}

bool TextureCache::BeginFrame() {
    ++frame_;
    bool released = false;
    for (auto& [file, entry] : files_) {
        // A picture that could not be read stays white without being read again.
        if (entry.kept || entry.texture == 0 || entry.texture == white_) continue;
        // A picture last drawn in frame 100 goes in frame 701, the first with a difference above
        // 600.
        if (frame_ - entry.lastFrame <= kIdleFramesBeforeRelease) continue;
        glDeleteTextures(1, &entry.texture);
        // The entry stays with a zero name, so the next ForFile reloads it; erasing it here would
        // invalidate the loop's iterator.
        entry.texture = 0;
        released = true;
        Logf(LogLevel::Info, "render", "released picture {} (not drawn for {} frames)", file,
             kIdleFramesBeforeRelease);
    }
    return released;
}

size_t TextureCache::UploadedFiles() const {
    size_t n = 0;
    for (const auto& [file, entry] : files_) n += entry.texture != 0 && entry.texture != white_;
    return n;
}

// Failed lookups are cached as white too, so a missing resource is searched for and warned about
// once.
GLuint TextureCache::ForResource(const std::string& resourcePath) {
    if (resourcePath.empty()) return white_;
    if (auto it = resources_.find(resourcePath); it != resources_.end()) return it->second;
    GLuint t = white_;
    if (auto file = FindResource(resourcePath, {".png", ""})) {
        t = ForFile(*file, true);
        // `resources_` stores the bare texture name, so BeginFrame must not delete it.
        files_[file->native()].kept = true;
    } else {
        Logf(LogLevel::Warning, "render", "texture not found: {}", resourcePath);
    }
    resources_.emplace(resourcePath, t);
    return t;
}

bool TextureCache::GlyphsChanged() const { return GlyphAtlas().revision != glyphRevision_; }

void TextureCache::UploadGlyphs() {
    GlyphAtlasImage atlas = GlyphAtlas();
    if (atlas.revision == glyphRevision_) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    // Glyph rows are one byte per pixel; under the default alignment of 4, a width such as 510
    // would be read as 512.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels);
    // Back to unit 0, so that later binds do not replace the atlas on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glyphRevision_ = atlas.revision;
}

}  // namespace platform::gl
