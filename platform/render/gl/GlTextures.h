#pragma once
// The renderer's textures: pictures uploaded once per file, the glyph atlas (kept on unit 1
// so text never breaks a sprite batch), a white texel and the default soft particle dot.

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace platform::gl {

class TextureCache {
  public:
    void Init();

    GLuint White() const { return white_; }
    GLuint ParticleDot() const { return particleDot_; }
    GLuint Glyphs() const { return glyphs_; }

    // A PNG file (white when it cannot be read, warned once).
    // `rows` > 0 uploads only the picture's first rows (an atlas cut below its sprites).
    GLuint ForFile(const std::filesystem::path& file, bool repeat, int rows = 0);
    // A resource path ("Textures/road"); white when empty or missing.
    GLuint ForResource(const std::string& resourcePath);

    // Whether the glyph atlas gained glyphs since the last upload; Upload sends it.
    bool GlyphsChanged() const;
    void UploadGlyphs();

  private:
    GLuint Make(int w, int h, const uint8_t* rgba, bool repeat);
    GLuint MakeSoftDot();

    GLuint white_ = 0, particleDot_ = 0, glyphs_ = 0;
    uint64_t glyphRevision_ = 0;
    std::unordered_map<std::string, GLuint> files_;
    std::unordered_map<std::string, GLuint> resources_;
};

}  // namespace platform::gl
