/*
 * Turns UTF-8 text into positioned, coloured glyph quads and keeps the glyph atlas that they
 * sample. LayoutText decodes the text, strips tags, measures it, shrinks the size if asked, then
 * rasterises glyphs and emits quads. Measuring splits the text at newlines; each Paragraph
 * resolves bidi levels and faces, groups characters into runs, breaks lines and shapes them with
 * HarfBuzz. One process-wide TextEngine holds the fonts, caches and atlas, so a layout can grow or
 * clear the atlas under earlier ones. The generation stored in each layout shows when its texture
 * coordinates are out of date.
 */
#include "platform/render/TextLayout.h"

#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/FontLookup.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "text";
// The glyph atlas is kAtlasSize wide; it starts kAtlasFirstRows tall and doubles, up to
// kAtlasSize, only when a glyph no longer fits (a session in one language rarely needs more).
constexpr int kAtlasSize = 2048;
constexpr int kAtlasFirstRows = 512;

// One opened font file and index. The FreeType face has a single current size, shared by shaping
// and rasterising, so code calls SetSize before it reads metrics, shapes or loads a glyph;
// pixelSize remembers the size last set.
struct Face {
    std::string file;
    int index = 0;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    int pixelSize = 0;
};

// A cached rasterising result. When valid is false the glyph could not be loaded or rendered; when
// valid is true and w is 0 it has no pixels, as for a space. Both are cached, and neither takes
// atlas room or yields a quad.
struct GlyphSlot {
    bool valid = false;
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas
    int left = 0, top = 0;           // bearing from the pen position (pixels, y up)
};

// All font state; one per process, frame thread only.
class TextEngine {
  public:
    // Built on first use, which also starts FreeType and the font lookup. Nothing here locks,
    // hence the rule about the frame thread.
    static TextEngine& Get() {
        static TextEngine engine;
        return engine;
    }

    std::string defaultLanguage = "en";
    int atlasRows = kAtlasFirstRows;
    std::vector<uint8_t> atlas = std::vector<uint8_t>(static_cast<size_t>(kAtlasSize) * kAtlasFirstRows, 0);
    // Goes up when text already laid out has to be laid out again: the atlas grew or was cleared,
    // or new fonts arrived. LayoutText copies it into its result.
    uint64_t generation = 1;
    // Goes up when the atlas pixels or height change, including for a newly drawn glyph that
    // leaves older layouts valid. A new glyph therefore raises revision alone, while growing or
    // clearing raises both counters.
    uint64_t revision = 1;

    // The families tried in order for a language; each is opened when a character first
    // needs it, so that a language's fonts are loaded only while text in it is shown.
    struct Chain {
        // Runs parallel to faces: faces[i] is the result of looking up families[i].
        std::vector<std::string> families;
        std::vector<int> faces;  // kUnopened until asked for, -1 when the family is missing
    };
    // Kept apart from -1 so that a family known to be missing is not looked up for each new
    // character. Both values are negative, so a test for face < 0 covers either.
    static constexpr int kUnopened = -2;

    // Builds the chain once per language string. The returned reference stays good while other
    // languages are added, because std::map does not move its elements.
    Chain& ChainFor(const std::string& language) {
        auto it = chains_.find(language);
        if (it != chains_.end()) return it->second;
        std::vector<std::string> families = {"Noto Sans", "Noto Sans Arabic", "Noto Naskh Arabic",
                                             "Noto Sans Thai", "Noto Sans Hebrew"};
        std::string lang = language.substr(0, 2);
        // Han characters share code points across languages but are drawn differently, so the
        // order decides which regional shapes appear. The default is SC, JP, KR, TC; "ja" gives
        // JP, SC, KR, TC; "ko" gives KR, JP, SC, TC; "zh-TW" and "zh-HK" give TC, JP, KR, SC.
        std::vector<std::string> cjk = {"Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK KR",
                                        "Noto Sans CJK TC"};
        if (lang == "ja") std::rotate(cjk.begin(), cjk.begin() + 1, cjk.begin() + 2);
        if (lang == "ko") std::swap(cjk[0], cjk[2]);
        if (language == "zh-TW" || language == "zh-HK") std::swap(cjk[0], cjk[3]);
        families.insert(families.end(), cjk.begin(), cjk.end());
        Chain chain;
        chain.faces.assign(families.size(), kUnopened);
        chain.families = std::move(families);
        return chains_.emplace(language, std::move(chain)).first->second;
    }

    // Looks the family up on the first request and returns the stored result afterwards. FaceFor
    // walks the chain from the front, so when the last family is reached the earlier ones have
    // been tried, and the all_of test then means that none of them exists.
    int Open(Chain& chain, size_t i) {
        if (chain.faces[i] == kUnopened) {
            chain.faces[i] = FaceForFamily(chain.families[i]);
            if (chain.faces[i] < 0 && i + 1 == chain.families.size() &&
                std::all_of(chain.faces.begin(), chain.faces.end(), [](int f) { return f < 0; })) {
                // No Noto at all: whatever the system calls sans-serif.
                chain.faces[i] = FaceForFamily("sans-serif", false);
                if (chain.faces[i] < 0) Logf(LogLevel::Warning, kTag, "no font found; text will not show");
            }
        }
        return chain.faces[i];
    }

    // The face that has a glyph for `cp` (first of the chain, then any system font); -1 when
    // none has it.
    int FaceFor(char32_t cp, const std::string& language) {
        // The language is part of the key because the same character can resolve to different
        // faces in different chains. Failures are cached as -1 too, which spares a system-wide
        // font search each time; TakeNewFonts drops those entries.
        auto key = std::make_pair(language, cp);
        if (auto it = cpCache_.find(key); it != cpCache_.end()) return it->second;
        Chain& chain = ChainFor(language);
        int found = -1;
        for (size_t i = 0; i < chain.families.size() && found < 0; ++i) {
            const int f = Open(chain, i);
            if (f >= 0 && FT_Get_Char_Index(faces_[static_cast<size_t>(f)]->ft, cp)) found = f;
        }
        if (found < 0) found = SystemFallback(cp);
        cpCache_[key] = found;
        return found;
    }

    // Fonts that arrived while the game runs: every character that found no face looks
    // again, and text laid out with the fallback glyph is laid out anew.
    void TakeNewFonts() {
        const uint64_t fonts = FontFilesRevision();
        if (fonts == fontsSeen_) return;
        fontsSeen_ = fonts;
        // Only failed lookups are reset. Faces already open keep their indices, which glyph keys
        // and cached characters refer to, and a character that already found a face keeps it.
        for (auto& [language, chain] : chains_) {
            for (int& face : chain.faces) {
                if (face < 0) face = kUnopened;
            }
        }
        for (auto it = cpCache_.begin(); it != cpCache_.end();) {
            it = it->second < 0 ? cpCache_.erase(it) : std::next(it);
        }
        // Lets a script that still has no font be reported once more after the new fonts were
        // tried.
        warnedScripts_.clear();
        ++generation;
    }

    // The reference outlives later additions to faces_, since the vector holds pointers and the
    // Face objects themselves do not move. The index must not be negative.
    Face& FaceAt(int i) { return *faces_[static_cast<size_t>(i)]; }
    size_t FaceCount() const { return faces_.size(); }

    void SetSize(Face& face, int px) {
        if (face.pixelSize == px) return;
        // A font with only fixed bitmap sizes can refuse the requested size; its first strike is
        // selected instead, so its glyphs may come out larger or smaller than px.
        if (FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(px)) != 0 && face.ft->num_fixed_sizes > 0) {
            FT_Select_Size(face.ft, 0);
        }
        // HarfBuzz keeps its own scale for the font. Without this call it would go on returning
        // advances for the previous size while FreeType draws at the new one.
        hb_ft_font_changed(face.hb);
        face.pixelSize = px;
    }

    // The atlas slot of a glyph, rasterising it on first use. `full` is set when the atlas has
    // no room left (the caller clears it and lays out again).
    const GlyphSlot& Glyph(int faceIndex, uint32_t gid, int px, bool& full) {
        // Packs face, size and glyph into one number: the face from bit 52, twelve bits of size
        // from bit 40, the glyph id below. Face 1 at 32 px, glyph 5, is (1 << 52) | (32 << 40) |
        // 5. LayoutText caps sizes at 512, which fits in the twelve bits.
        uint64_t key =
            (static_cast<uint64_t>(faceIndex) << 52) | (static_cast<uint64_t>(px & 0xFFF) << 40) | gid;
        auto it = glyphs_.find(key);
        if (it != glyphs_.end()) return it->second;
        GlyphSlot slot;
        Face& face = FaceAt(faceIndex);
        SetSize(face, px);
        // The rendered bitmap belongs to the face's glyph slot and is replaced by the next load,
        // so it is copied into the atlas right here.
        if (FT_Load_Glyph(face.ft, gid, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face.ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = face.ft->glyph->bitmap;
            slot.w = static_cast<int>(bm.width);
            slot.h = static_cast<int>(bm.rows);
            slot.left = face.ft->glyph->bitmap_left;
            slot.top = face.ft->glyph->bitmap_top;
            if (slot.w > 0 && slot.h > 0) {
                // Nothing is cached on this path, so the same glyph is tried afresh once the
                // caller has cleared the atlas. The returned slot is only a placeholder; the
                // caller must look at `full` first.
                if (!Reserve(slot.w, slot.h, slot.x, slot.y)) {
                    full = true;
                    static GlyphSlot empty;
                    return empty;
                }
                for (int row = 0; row < slot.h; ++row) {
                    // Source rows are pitch bytes apart, which can differ from the glyph's width,
                    // while atlas rows are kAtlasSize bytes apart.
                    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                    uint8_t* dst = &atlas[static_cast<size_t>(slot.y + row) * kAtlasSize + slot.x];
                    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                        std::copy(src, src + slot.w, dst);
                    } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                        // One bit per pixel, highest bit first: column 10 is in byte 10 >> 3 = 1
                        // under mask 0x80 >> 2 = 0x20. Set bits become full coverage.
                        for (int c = 0; c < slot.w; ++c) dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
                    }
                }
                ++revision;
            }
            slot.valid = true;
        }
        // Failed glyphs are stored as well, with valid false, so they are not loaded again until
        // the atlas is cleared. References into an unordered_map survive later insertions, but not
        // ClearAtlas.
        return glyphs_.emplace(key, slot).first->second;
    }

    // Forgets each glyph position and restarts the shelves. Quads made earlier now point at texels
    // that will be reused, which is why generation goes up along with revision.
    void ClearAtlas() {
        std::fill(atlas.begin(), atlas.end(), 0);  // keeps its grown size: that much text is in use
        glyphs_.clear();
        shelfX_ = 1;
        shelfY_ = 1;
        shelfH_ = 0;
        ++generation;
        ++revision;
        Reserve(2, 2, whiteX_, whiteY_);
    }

    // Reports a script once rather than once per character, since a paragraph in an unsupported
    // script would otherwise fill the log. The character that triggered the report is given as the
    // example.
    void WarnMissing(char32_t cp) {
        hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), cp);
        if (warnedScripts_.insert(script).second) {
            char tag[5] = {};
            hb_tag_to_string(hb_script_to_iso15924_tag(script), tag);
            Logf(LogLevel::Warning, kTag, "no font for script {} (U+{:04X}); drawing the fallback glyph", tag,
                 static_cast<uint32_t>(cp));
        }
    }

    // The order matters: the HarfBuzz font holds a reference to its FreeType face, so it goes
    // first, then the face, and the library that owns the faces last.
    ~TextEngine() {
        for (auto& f : faces_) {
            if (f->hb) hb_font_destroy(f->hb);
            if (f->ft) FT_Done_Face(f->ft);
        }
        faces_.clear();
        if (library_) FT_Done_FreeType(library_);
    }

  private:
    TextEngine() {
        FT_Init_FreeType(&library_);
        InitFontLookup();
        Reserve(2, 2, whiteX_, whiteY_);
    }

    // Returns the index of an already open face for the same file and index, so several families
    // or characters that resolve to one font share it. Indices stay valid for the engine's
    // lifetime because faces are only appended. Returns -1, adding nothing, when FreeType cannot
    // open the file.
    int OpenFace(const std::string& file, int index) {
        for (size_t i = 0; i < faces_.size(); ++i) {
            if (faces_[i]->file == file && faces_[i]->index == index) return static_cast<int>(i);
        }
        auto face = std::make_unique<Face>();
        face->file = file;
        face->index = index;
        if (FT_New_Face(library_, file.c_str(), index, &face->ft) != 0) return -1;
        FT_Set_Pixel_Sizes(face->ft, 0, 32);
        face->pixelSize = 32;
        face->hb = hb_ft_font_create_referenced(face->ft);
        faces_.push_back(std::move(face));
        return static_cast<int>(faces_.size()) - 1;
    }

    int FaceForFamily(const std::string& family, bool exact = true) {
        const std::optional<FontFile> file = FindFontFamily(family, exact);
        return file ? OpenFace(file->path, file->index) : -1;
    }

    // Checks the glyph again after opening, because a candidate that fails to open or turns out to
    // lack the character has to be passed over for the next one. Faces opened on the way stay
    // open.
    int SystemFallback(char32_t cp) {
        for (const FontFile& file : FindFontsWithChar(cp)) {
            const int face = OpenFace(file.path, file.index);
            if (face >= 0 && FT_Get_Char_Index(faces_[static_cast<size_t>(face)]->ft, cp)) return face;
        }
        return -1;
    }

    // Shelf packing: glyphs go left to right, and a new shelf starts below the tallest glyph of
    // the current one when the width runs out. One texel is left free around each entry so that
    // filtered sampling does not pick up a neighbour. From x = 1, a glyph 20 wide fills columns 1
    // to 20, and the next starts at 22. Returns false when the glyph cannot fit even at full
    // height.
    bool Reserve(int w, int h, int& x, int& y) {
        if (shelfX_ + w + 1 > kAtlasSize) {
            shelfY_ += shelfH_ + 1;
            shelfX_ = 1;
            shelfH_ = 0;
        }
        if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
        // With 512 rows, a shelf at y = 500 and a glyph 20 high need 521 rows, so the atlas
        // doubles to 1024. The row width is fixed, so resize keeps the existing pixels in place
        // and only adds zeroed rows, though it may move the buffer in memory.
        while (shelfY_ + h + 1 > atlasRows) {
            if (atlasRows >= kAtlasSize) return false;
            // Grown at the bottom: every glyph keeps its place; text laid out before is laid
            // out again, since its texture coordinates follow the height.
            atlasRows *= 2;
            atlas.resize(static_cast<size_t>(kAtlasSize) * atlasRows, 0);
            Logf(LogLevel::Info, kTag, "glyph atlas grown to {} x {}", kAtlasSize, atlasRows);
            ++generation;
            ++revision;
        }
        x = shelfX_;
        y = shelfY_;
        shelfX_ += w + 1;
        shelfH_ = std::max(shelfH_, h);
        return true;
    }

    FT_Library library_ = nullptr;
    // A position in this list is the face number used in chains, glyph keys, runs and placed
    // glyphs. Face 0, the first one opened, also supplies the line height and ascender for all
    // text.
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::string, Chain> chains_;
    std::map<std::pair<std::string, char32_t>, int> cpCache_;
    std::unordered_map<uint64_t, GlyphSlot> glyphs_;
    std::set<hb_script_t> warnedScripts_;
    uint64_t fontsSeen_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int whiteX_ = 0, whiteY_ = 0;
};

// ------------------------------------------------------------------ text decoding

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp =
                ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Six digits get an opaque alpha appended: FF8000 becomes FF8000FF, that is (1, 0.502, 0, 1). On a
// wrong length or a character that is not a hex digit it returns false and leaves `out` alone.
bool ParseHexColor(std::u32string_view hex, glm::vec4& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    uint32_t v = 0;
    for (char32_t c : hex) {
        int d = (c >= '0' && c <= '9')   ? static_cast<int>(c - '0')
                : (c >= 'a' && c <= 'f') ? static_cast<int>(c - 'a' + 10)
                : (c >= 'A' && c <= 'F') ? static_cast<int>(c - 'A' + 10)
                                         : -1;
        if (d < 0) return false;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    if (hex.size() == 6) v = (v << 8) | 0xFF;
    out = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
           (v & 0xFF) / 255.0f};
    return true;
}

// Plain characters with a colour index each (0: the text's own colour); tags removed.
void StripTags(const std::u32string& in, bool rich, std::u32string& text, std::vector<int>& colorOf,
               std::vector<glm::vec4>& colors) {
    // Slot 0 stands for the text's own colour and is the bottom of the stack, which is not popped,
    // so a surplus closing tag does nothing. "a<color=#FF0000>b</color>c" gives "abc" with colour
    // indices 0, 1, 0. The text and index vectors are appended to in step and should come in
    // empty.
    colors.assign(1, glm::vec4(1.0f));
    std::vector<int> stack{0};
    for (size_t i = 0; i < in.size(); ++i) {
        if (rich && in[i] == '<') {
            size_t close = in.find('>', i);
            if (close != std::u32string::npos) {
                std::u32string_view tag(in.data() + i + 1, close - i - 1);
                bool known = true;
                if (tag.substr(0, 7) == U"color=#") {
                    glm::vec4 c;
                    if (ParseHexColor(tag.substr(7), c)) {
                        colors.push_back(c);
                        stack.push_back(static_cast<int>(colors.size()) - 1);
                    } else {
                        known = false;
                    }
                } else if (tag == U"/color") {
                    if (stack.size() > 1) stack.pop_back();
                } else if (tag == U"b" || tag == U"/b" || tag == U"i" || tag == U"/i" || tag == U"/size" ||
                           tag.substr(0, 5) == U"size=") {
                    // Accepted and ignored: one weight and one size per label.
                } else {
                    // An unknown tag or a bad colour stays in the text as ordinary characters, as
                    // does a '<' with no '>' after it.
                    known = false;
                }
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        text.push_back(in[i]);
        colorOf.push_back(stack.back());
    }
}

// Marks characters after which a line may break without a space. Only Breaks uses it; faces are
// chosen without it.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Format characters such as joiners count as marks, so they stay in the face of the character
// before them and no CJK break is placed in front of them.
bool IsMark(char32_t c) {
    auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

// A run: characters [begin, end) of one face, script, level and colour.
struct Run {
    size_t begin = 0, end = 0;
    int face = -1;
    hb_script_t script = HB_SCRIPT_COMMON;
    int level = 0;
    int color = 0;
};

// One shaped glyph in visual order. The pen position is relative to the line's left end and its
// baseline; cluster is the index of the source character within the paragraph, not a byte offset.
struct Placed {
    int face;
    uint32_t glyph;
    float x, y;  // pen position, pixels
    int color;
    float advance;
    uint32_t cluster;
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0.0f;
};

// One newline-free stretch of text at one pixel size. The constructor splits it into runs, Breaks
// then picks line ranges and LayOut shapes a range into glyphs. The text and colour vectors are
// held by reference and must outlive the object.
class Paragraph {
  public:
    Paragraph(TextEngine& engine, const std::u32string& text, const std::vector<int>& colorOf, int px,
              const std::string& language, bool& missing)
        : engine_(engine), text_(text), colorOf_(colorOf), px_(px), language_(language) {
        size_t n = text_.size();
        levels_.assign(n, 0);
        if (n > 0) {
            std::vector<FriBidiCharType> types(n);
            std::vector<FriBidiBracketType> brackets(n);
            std::vector<FriBidiLevel> lv(n);
            auto* str = reinterpret_cast<const FriBidiChar*>(text_.data());
            fribidi_get_bidi_types(str, static_cast<FriBidiStrIndex>(n), types.data());
            fribidi_get_bracket_types(str, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
            // Neutral base direction: FriBidi takes it from the first strong character. If the
            // call fails the levels stay 0 and the text runs left to right.
            FriBidiParType dir = FRIBIDI_PAR_ON;
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                                    static_cast<FriBidiStrIndex>(n), &dir, lv.data())) {
                // Levels run 0..126, never negative.
                for (size_t i = 0; i < n; ++i) levels_[i] = static_cast<unsigned char>(lv[i]);
            }
        }
        // Faces and scripts per character; marks and neutral characters stay with what
        // precedes them when that face can draw them.
        hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
        std::vector<int> faceOf(n, -1);
        std::vector<hb_script_t> scriptOf(n, HB_SCRIPT_COMMON);
        for (size_t i = 0; i < n; ++i) {
            char32_t c = text_[i];
            hb_script_t s = hb_unicode_script(uf, c);
            bool neutral = s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
            // Spaces, digits and punctuation take the script before them so they don't split a
            // run, which would stop shaping across the join.
            if (neutral && i > 0) s = scriptOf[i - 1];
            scriptOf[i] = s;
            int f = -1;
            // A mark stays with its base's face even when that face lacks it, because HarfBuzz can
            // only position a mark against a base in the same run. Other neutral characters stay
            // only if the face has the glyph.
            if ((IsMark(c) || neutral) && i > 0 && faceOf[i - 1] >= 0 &&
                (FT_Get_Char_Index(engine_.FaceAt(faceOf[i - 1]).ft, c) || IsMark(c))) {
                f = faceOf[i - 1];
            }
            if (f < 0) f = engine_.FaceFor(c, language_);
            if (f < 0) {
                if (c != '\t' && c != '\r') {
                    missing = true;
                    engine_.WarnMissing(c);
                }
                // Face 0 then draws its own missing-glyph shape. With no face open at all the run
                // keeps -1, and Shape skips it.
                f = engine_.FaceCount() > 0 ? 0 : -1;
            }
            faceOf[i] = f;
        }
        // A leading neutral takes the script of the first strong character.
        for (size_t i = 0; i < n; ++i) {
            hb_script_t s = hb_unicode_script(uf, text_[i]);
            if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED) {
                for (size_t j = 0; j < i; ++j) scriptOf[j] = s;
                break;
            }
        }
        // The runs cover the text in logical order with no gaps or overlaps. A change of colour
        // also ends a run, so ligatures do not form across colours.
        for (size_t i = 0; i < n; ++i) {
            if (runs_.empty() || runs_.back().face != faceOf[i] || runs_.back().script != scriptOf[i] ||
                runs_.back().level != levels_[i] || runs_.back().color != colorOf_[i]) {
                runs_.push_back({i, i + 1, faceOf[i], scriptOf[i], levels_[i], colorOf_[i]});
            } else {
                runs_.back().end = i + 1;
            }
        }
    }

    // Metrics are 26.6 fixed point, hence the division by 64. They come from face 0 whatever face
    // draws the text, which keeps line spacing even across mixed scripts; with no font open the
    // pixel size stands in.
    float LineHeight() const {
        if (engine_.FaceCount() == 0) return static_cast<float>(px_);
        Face& f = engine_.FaceAt(0);
        engine_.SetSize(f, px_);
        return f.ft->size->metrics.height / 64.0f;
    }

    // Breaks into lines no wider than maxWidth pixels (0: one line).
    std::vector<std::pair<size_t, size_t>> Breaks(float maxWidth) {
        size_t n = text_.size();
        std::vector<std::pair<size_t, size_t>> lines;
        if (maxWidth <= 0.0f || n == 0) {
            lines.emplace_back(0, n);
            return lines;
        }
        // Width per source character. A ligature's whole advance lands on the character its
        // cluster names, and the others it covers stay at 0. Because it is indexed by character,
        // the sum works in logical order for right-to-left text as well.
        std::vector<float> adv(n, 0.0f);
        for (const Run& r : runs_) {
            Shape(r, r.begin, r.end, [&](const hb_glyph_info_t& info, const hb_glyph_position_t& pos) {
                if (info.cluster < n) adv[info.cluster] += pos.x_advance / 64.0f;
            });
        }
        size_t start = 0;
        while (start < n) {
            float width = 0.0f;
            size_t lastBreak = 0;  // 0: none yet (a break is an index > start)
            size_t i = start;
            for (; i < n; ++i) {
                bool space = text_[i] == ' ';
                // A space may overhang the limit, since LayOut trims it from the line end. The i >
                // start test puts at least one character on each line, so a character wider than
                // the limit cannot stall the loop.
                if (!space && width + adv[i] > maxWidth && i > start) break;
                width += adv[i];
                if (space) lastBreak = i + 1;
                if (IsCjk(text_[i]) && i + 1 < n && !IsMark(text_[i + 1])) lastBreak = i + 1;
            }
            if (i >= n) {
                lines.emplace_back(start, n);
                break;
            }
            // With 10 px characters and a limit of 30, "ab cd" stops at 'c' with lastBreak 3,
            // giving [0, 3) and [3, 5). A word with no break point is cut at the character that
            // did not fit.
            size_t end = lastBreak > start ? lastBreak : i;
            lines.emplace_back(start, end);
            start = end;
        }
        return lines;
    }

    // Trims trailing spaces before anything is measured, so they do not shift centred or
    // right-aligned lines. Runs are clipped to the line and shaped again, because letter forms and
    // ligatures can change at a break.
    Line LayOut(size_t begin, size_t end) {
        Line line;
        while (end > begin && (text_[end - 1] == ' ' || text_[end - 1] == '\r')) --end;
        // Segments of runs inside the line, in logical order, then visual order (rule L2).
        std::vector<Run> segs;
        for (const Run& r : runs_) {
            size_t b = std::max(r.begin, begin), e = std::min(r.end, end);
            if (b < e) {
                Run s = r;
                s.begin = b;
                s.end = e;
                segs.push_back(s);
            }
        }
        int maxLevel = 0, minOdd = 255;
        for (const Run& s : segs) {
            maxLevel = std::max(maxLevel, s.level);
            if (s.level & 1) minOdd = std::min(minOdd, s.level);
        }
        // From the highest level down to the lowest odd one, each stretch at or above that level
        // is reversed. Segments 0 to 4 with levels 0, 1, 2, 1, 0 end up in the order 0, 3, 2, 1,
        // 4. Without an odd level minOdd stays 255 and nothing moves. Only whole segments are
        // swapped, as HarfBuzz already returns right-to-left glyphs in visual order.
        for (int lv = maxLevel; lv >= minOdd && lv > 0; --lv) {
            for (size_t i = 0; i < segs.size();) {
                if (segs[i].level < lv) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < segs.size() && segs[j].level >= lv) ++j;
                std::reverse(segs.begin() + static_cast<long>(i), segs.begin() + static_cast<long>(j));
                i = j;
            }
        }
        float pen = 0.0f;
        for (const Run& s : segs) {
            Shape(s, s.begin, s.end, [&](const hb_glyph_info_t& info, const hb_glyph_position_t& pos) {
                line.glyphs.push_back({s.face, info.codepoint, pen + pos.x_offset / 64.0f,
                                       pos.y_offset / 64.0f, s.color, pos.x_advance / 64.0f, info.cluster});
                pen += pos.x_advance / 64.0f;
            });
        }
        line.width = pen;
        return line;
    }

  private:
    template <typename F>
    void Shape(const Run& r, size_t begin, size_t end, F&& each) {
        // No face means no glyphs: the run takes up no width.
        if (r.face < 0) return;
        Face& face = engine_.FaceAt(r.face);
        engine_.SetSize(face, px_);
        hb_buffer_t* buf = Buffer();
        hb_buffer_clear_contents(buf);
        hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        // The whole paragraph is passed with an offset and length, so HarfBuzz sees the characters
        // around the range and can join letters such as Arabic ones across a run edge. Cluster
        // values are therefore indices into the full text, as Breaks expects.
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text_.data()),
                            static_cast<int>(text_.size()), static_cast<unsigned>(begin),
                            static_cast<int>(end - begin));
        hb_buffer_set_direction(buf, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, r.script);
        hb_buffer_set_language(buf, hb_language_from_string(language_.c_str(), -1));
        hb_shape(face.hb, buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        for (unsigned i = 0; i < count; ++i) each(info[i], pos[i]);
    }

    // One buffer reused by all paragraphs to save allocations. The glyph arrays handed to `each`
    // live in it, so a callback must not call Shape.
    static hb_buffer_t* Buffer() {
        static std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buf(hb_buffer_create(),
                                                                              &hb_buffer_destroy);
        return buf.get();
    }

    TextEngine& engine_;
    const std::u32string& text_;
    const std::vector<int>& colorOf_;
    int px_;
    std::string language_;
    std::vector<int> levels_;
    std::vector<Run> runs_;
};

struct Measured {
    std::vector<Line> lines;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    float width = 0.0f;
};

// Lays out each newline-separated paragraph on its own, with its own base direction, and gathers
// the lines and the greatest width. No glyph is rasterised here, so trying several sizes does not
// fill the atlas.
Measured Measure(TextEngine& engine, const std::u32string& text, const std::vector<int>& colorOf, int px,
                 const std::string& language, float maxWidthPx, float spacing, bool& missing) {
    Measured m;
    size_t start = 0;
    // The <= keeps empty lines: an empty text gives one line, and "a\n" gives two, the second one
    // empty.
    while (start <= text.size()) {
        size_t nl = text.find(U'\n', start);
        if (nl == std::u32string::npos) nl = text.size();
        std::u32string para = text.substr(start, nl - start);
        std::vector<int> paraColors(colorOf.begin() + static_cast<long>(start),
                                    colorOf.begin() + static_cast<long>(nl));
        Paragraph p(engine, para, paraColors, px, language, missing);
        // Read after the Paragraph is built, since building it is what opens the first face.
        if (m.lineHeight == 0.0f) m.lineHeight = p.LineHeight() * spacing;
        for (auto [b, e] : p.Breaks(maxWidthPx)) {
            m.lines.push_back(p.LayOut(b, e));
            m.width = std::max(m.width, m.lines.back().width);
        }
        start = nl + 1;
    }
    if (engine.FaceCount() > 0) {
        Face& f = engine.FaceAt(0);
        engine.SetSize(f, px);
        m.ascender = f.ft->size->metrics.ascender / 64.0f;
    }
    return m;
}

std::string LanguageOf(const TextStyle& style, const TextEngine& engine) {
    return style.language.empty() ? engine.defaultLanguage : style.language;
}

}  // namespace

// Works in device pixels, with sizes multiplied by pixelScale, and divides positions back into the
// caller's units at the end. The origin is the rectangle's bottom-left corner with y upwards. New
// fonts are taken in first, so that faces are chosen from the current set.
TextLayout LayoutText(std::string_view utf8, const TextStyle& style, glm::vec2 rectSize) {
    TextEngine& engine = TextEngine::Get();
    engine.TakeNewFonts();
    TextLayout out;
    std::u32string text;
    std::vector<int> colorOf;
    std::vector<glm::vec4> colors;
    StripTags(DecodeUtf8(utf8), style.richText, text, colorOf, colors);
    std::string language = LanguageOf(style, engine);
    float scale = style.pixelScale > 0.0f ? style.pixelScale : 1.0f;
    float maxWidth = style.wrap && rectSize.x > 0.0f ? rectSize.x * scale : 0.0f;

    // A size of 14 at scale 1.5 gives 21 px. The clamp keeps FreeType from being asked for size 0
    // and bounds how much atlas one glyph can take.
    auto pixelsFor = [&](float size) {
        return std::clamp(static_cast<int>(std::lround(size * scale)), 1, 512);
    };
    bool missing = false;
    float fontSize = style.fontSize;
    Measured m =
        Measure(engine, text, colorOf, pixelsFor(fontSize), language, maxWidth, style.lineSpacing, missing);
    // The half pixel absorbs rounding. With wrapping on, only the height decides, as the line
    // breaks already deal with the width.
    auto fits = [&](const Measured& mm) {
        float h = mm.lineHeight * static_cast<float>(mm.lines.size());
        return h <= rectSize.y * scale + 0.5f && (style.wrap || mm.width <= rectSize.x * scale + 0.5f);
    };
    if (style.bestFit && !fits(m)) {
        // Largest size between minSize and fontSize that fits.
        int lo = std::max(1, style.minSize), hi = static_cast<int>(style.fontSize) - 1;
        Measured best = Measure(engine, text, colorOf, pixelsFor(static_cast<float>(lo)), language, maxWidth,
                                style.lineSpacing, missing);
        float bestSize = static_cast<float>(lo);
        // Binary search over whole sizes. With a minimum of 10 and a font size of 40 it starts at
        // lo = 10, hi = 39 and tries 25; a fit moves lo to 25, a miss moves hi to 24. Rounding mid
        // up matters: with lo = 10, hi = 11, rounding down would try 10 for ever. The minimum size
        // is used even if it does not fit.
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            Measured t = Measure(engine, text, colorOf, pixelsFor(static_cast<float>(mid)), language,
                                 maxWidth, style.lineSpacing, missing);
            if (fits(t)) {
                lo = mid;
                best = std::move(t);
                bestSize = static_cast<float>(mid);
            } else {
                hi = mid - 1;
            }
        }
        m = std::move(best);
        fontSize = bestSize;
    }
    int px = pixelsFor(fontSize);
    out.usedFontSize = fontSize;
    out.lineCount = static_cast<int>(m.lines.size());
    out.missingGlyphs = missing;

    float totalH = m.lineHeight * static_cast<float>(m.lines.size());
    float rectW = rectSize.x * scale, rectH = rectSize.y * scale;
    int a = static_cast<int>(style.alignment);
    // Alignment values run row by row from the top left, three to a row: 4 is column 1, row 1, the
    // centre. For a rectangle 100 px high and text 40 px high, `top` is 100, 70 or 40 for the
    // three rows.
    int col = a % 3, row = a / 3;
    float top = row == 0 ? rectH : row == 1 ? (rectH + totalH) * 0.5f : totalH;

    // Repeats while the atlas changes underneath. After growth, another pass finds the glyphs
    // cached and only recomputes coordinates; after an overflow the atlas is cleared first. The
    // limit stops text whose glyphs exceed a whole atlas from looping without end.
    for (int attempt = 0; attempt < 4; ++attempt) {
        bool full = false;
        out.quads.clear();
        const int rowsBefore = engine.atlasRows;
        for (size_t li = 0; li < m.lines.size() && !full; ++li) {
            const Line& line = m.lines[li];
            float baseline = top - m.ascender - m.lineHeight * static_cast<float>(li);
            float x0 = col == 0 ? 0.0f : col == 1 ? (rectW - line.width) * 0.5f : rectW - line.width;
            for (const Placed& g : line.glyphs) {
                const GlyphSlot& slot = engine.Glyph(g.face, g.glyph, px, full);
                if (full) break;
                if (!slot.valid || slot.w == 0) continue;
                GlyphQuad q;
                // The pen is rounded to whole pixels so that atlas texels line up with screen
                // pixels and glyphs stay sharp. The bearings are whole numbers already.
                float gx = std::round(x0 + g.x) + static_cast<float>(slot.left);
                float gy = std::round(baseline + g.y) + static_cast<float>(slot.top);
                q.p0 = glm::vec2(gx, gy - static_cast<float>(slot.h)) / scale;
                q.p1 = glm::vec2(gx + static_cast<float>(slot.w), gy) / scale;
                const auto rows = static_cast<float>(engine.atlasRows);
                // The atlas stores rows top first while the quad's y points up, so the bottom
                // corner p0 takes the larger row, slot.y + slot.h. Dividing by the current height
                // is what ties the quad to one generation: row 100 is 0.195 at 512 rows but 0.098
                // at 1024.
                q.uv0 = {static_cast<float>(slot.x) / kAtlasSize, static_cast<float>(slot.y + slot.h) / rows};
                q.uv1 = {static_cast<float>(slot.x + slot.w) / kAtlasSize, static_cast<float>(slot.y) / rows};
                q.ownColor = g.color != 0;
                q.color = colors[static_cast<size_t>(g.color)];
                out.quads.push_back(q);
            }
        }
        if (!full && engine.atlasRows == rowsBefore) break;
        // Grown while this text was laid out: its first quads have the old coordinates.
        if (!full) continue;
        engine.ClearAtlas();  // the atlas overflowed: start it over with this text's glyphs
    }
    out.size = glm::vec2(m.width, totalH) / scale;
    out.generation = engine.generation;
    return out;
}

// Shapes the whole text as a single line without wrapping, tags or newline handling, and does not
// touch the atlas. Positions, advances and the returned width are in pixels; clusters count code
// points, not bytes. Previous contents of `out` are replaced.
float ShapeLine(std::string_view utf8, float pixelSize, std::vector<ShapedGlyph>& out,
                std::string_view language) {
    TextEngine& engine = TextEngine::Get();
    std::u32string text = DecodeUtf8(utf8);
    std::vector<int> colorOf(text.size(), 0);
    bool missing = false;
    std::string lang = language.empty() ? engine.defaultLanguage : std::string(language);
    Paragraph p(engine, text, colorOf, std::max(1, static_cast<int>(std::lround(pixelSize))), lang, missing);
    Line line = p.LayOut(0, text.size());
    out.clear();
    for (const Placed& g : line.glyphs) out.push_back({g.face, g.glyph, g.x, g.y, g.advance, g.cluster});
    return line.width;
}

void SetDefaultTextLanguage(std::string language) {
    TextEngine::Get().defaultLanguage = language.empty() ? "en" : std::move(language);
}

// Answers through the same search as layout, so asking can open fonts and fill the character
// cache. The result is empty when no font has the character.
std::string FontFileFor(char32_t codepoint, std::string_view language) {
    TextEngine& engine = TextEngine::Get();
    int f = engine.FaceFor(codepoint, language.empty() ? engine.defaultLanguage : std::string(language));
    return f < 0 ? std::string() : engine.FaceAt(f).file;
}

// New fonts are taken in first so the reported generation already accounts for them. The address
// from atlas.data() holds only until a later glyph makes the atlas grow, so it should be fetched
// again rather than kept.
GlyphAtlasImage GlyphAtlas() {
    TextEngine& e = TextEngine::Get();
    e.TakeNewFonts();
    return {e.atlas.data(), kAtlasSize, e.atlasRows, e.generation, e.revision};
}

}  // namespace platform
