/*
 * Answers two font questions through fontconfig's default configuration: which file holds a
 * family, and which files cover a character. Both searches build a pattern, run the
 * configuration's and the default substitutions over it, and only then match, since fontconfig
 * expects a completed pattern. File names belong to the fontconfig patterns, so each is copied
 * into a FontFile before its pattern or set is destroyed.
 */
#include "platform/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

namespace platform {

void InitFontLookup() { FcInit(); }

// The system's fonts are all there from the start.
uint64_t FontFilesRevision() { return 0; }

std::optional<FontFile> FindFontFamily(const std::string& family, bool exact) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<FontFile> found;
    if (match) {
        // FcFontMatch gives its nearest font even when the family is not installed, so an exact
        // search accepts the result only if one of its family names equals the request, ignoring
        // case.
        bool familyOk = !exact;
        FcChar8* name = nullptr;
        for (int n = 0; !familyOk && FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            familyOk = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
        }
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            found = FontFile{reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

std::vector<FontFile> FindFontsWithChar(char32_t cp) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    std::vector<FontFile> files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcCharSet* cs = nullptr;
        // The sort ranks fonts by closeness without dropping those that lack the character, so
        // each font's own charset is checked here.
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch ||
            !FcCharSetHasChar(cs, cp)) {
            continue;
        }
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        files.push_back({reinterpret_cast<const char*>(file), index});
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcCharSetDestroy(set);
    FcPatternDestroy(pattern);
    return files;
}

}  // namespace platform
