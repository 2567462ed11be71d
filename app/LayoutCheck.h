#pragma once
// The layout check: every visible text laid out with each language's strings, as the player
// would see it after best fit. It reports a text that does not fit its rectangle (or shows
// characters no font has) and two texts of one screen whose laid-out lines overlap.
//
// A label's strings are its own text plus what its template says it may show
// (`languageKey`: text ids of "csv/Language", in each language; `sampleTexts`: fixed texts).
// Placeholders such as {0} are filled with "88".

#include <span>
#include <string>
#include <vector>

#include "config/InterfaceLanguages.h"

namespace platform {
class Node;
}

namespace app {

struct LayoutCheckResult {
    std::vector<std::string> problems;  // one line each, naming the node path and the language
    int textsChecked = 0;               // visible labels
    int layoutsMade = 0;                // labels × languages × strings laid out
};

// Checks the texts below `root` (a laid-out interface tree). With `onScreenOnly` a text must
// also be on the screen to count (a running game, whose hidden screens are parked away).
LayoutCheckResult CheckLayout(const platform::Node& root, std::span<const InterfaceLanguage> languages,
                              bool onScreenOnly);

// Loads a template, lays it out on a canvas of the reference size (720 × 1560) and checks it.
// False with `error` when it cannot be loaded. Needs the widget kinds registered
// (platform::InitUiToolkit).
bool CheckTemplateLayout(const std::string& resourcePath, std::span<const InterfaceLanguage> languages,
                         LayoutCheckResult& result, std::string& error);

// The language in use, as a one-element list.
std::vector<InterfaceLanguage> CurrentLanguageOnly();

}  // namespace app
