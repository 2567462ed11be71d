#pragma once
// The renderer's textures: pictures uploaded once per file, the glyph atlas (kept on unit 1
// so text never breaks a sprite batch), a white texel and the default soft particle dot.
// A sprite atlas no screen has drawn for a while is let go (the driver may keep textures in
// system memory) and read again when a screen draws it next.

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace platform::gl {

class TextureCache {
  public:
    void Init();

    // Called once per frame before anything is drawn: lets go of the sprite atlases that no
    // frame drew for `kIdleFramesBeforeRelease` frames; true when it let go of any.
    bool BeginFrame();
    // Frames a sprite atlas stays uploaded after the last frame that drew it (10 s at 60 fps):
    // long enough that a screen and its pop-ups never reload one, short enough that the menus'
    // atlases are gone early in a run.
    static constexpr uint64_t kIdleFramesBeforeRelease = 600;
    // Sprite atlases uploaded now (tests).
    size_t UploadedFiles() const;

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
    struct FileTexture {
        GLuint texture = 0;
        uint64_t lastFrame = 0;
        bool kept = false;  // looked up through a resource path, whose lookup holds the name
    };
    GLuint Load(const std::filesystem::path& file, bool repeat, int rows);

    uint64_t glyphRevision_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, FileTexture> files_;
    std::unordered_map<std::string, GLuint> resources_;
};

}  // namespace platform::gl
