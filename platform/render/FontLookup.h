#pragma once
// Where a font family's file is: fontconfig on the desktop, the fonts shipped with the page on
// the web. The text engine opens what these name.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FontFile {
    std::string path;
    int index = 0;  // the face inside a collection
};

// Prepares the lookup once (fontconfig's configuration, ...).
void InitFontLookup();
// The file of `family` at regular weight. With `exact`, only a file of that family; without,
// whatever the system substitutes for it. None when nothing matches.
std::optional<FontFile> FindFontFamily(const std::string& family, bool exact);
// Files that claim a glyph for `cp`, best first (the caller checks the glyph itself).
std::vector<FontFile> FindFontsWithChar(char32_t cp);
// Rises when font files arrive while the game runs (the page fetches a writing system's
// fonts when its text is first shown); what found no face before may find one now.
uint64_t FontFilesRevision();

}  // namespace platform
