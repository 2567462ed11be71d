#pragma once
// The words on a song's badges, in the language in use: its difficulty ("simple", "normal",
// "hard" in the song table) and its corner badge (new or hot). Shared by the song list and
// the results screen's suggestions.

#include <string>
#include <string_view>

namespace platform {
class Image;
}

// The difficulty's word; a kind the table of texts does not know is shown as written, upper-cased.
std::string LevelWord(std::string_view levelType);

// The corner badge's word: "New" for a new song, else "Hot".
std::string CornerBadgeWord(bool isNew);

// Puts the corner badge's word on its pill (the "Label" text under the badge's image), in the
// pill's ink: dark on the gold of "new", white on the red of "hot".
void SetBadgeLabel(platform::Image* badge, bool isNew);
