// Builds every score of a folder into the generated content, through a cache keyed by a
// hash of the scores and of this tool.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace music {

struct ContentOptions {
    std::filesystem::path scores;  // folder of *.score files (searched recursively)
    std::filesystem::path gen;     // the generated folder
    std::filesystem::path cache;   // cache root; empty = the user's cache folder
    std::string soundFont;
    int jobs = 0;  // 0 = one per core
};

// The files one score produces, by path relative to the generated folder.
using OutputFiles = std::map<std::string, std::vector<unsigned char>>;

// Renders one score's audio (and chart, for songs); `summary` gets a one-line description.
bool RenderScoreText(const std::string& text, const std::string& soundFont, OutputFiles& files,
                     std::string& summary, std::string& error);

// The scores under a folder as (path relative to it, text), sorted by path.
bool ReadScores(const std::filesystem::path& folder, std::vector<std::pair<std::string, std::string>>& scores,
                std::string& error);

// Hash of every input that decides the output: the scores, the tool and the sound font.
std::string ContentHash(const std::vector<std::pair<std::string, std::string>>& scores,
                        const std::string& soundFont);

// The user's cache root: $XDG_CACHE_HOME/cadence/content, else ~/.cache/cadence/content.
std::filesystem::path DefaultCacheRoot();

// The hash of the content a generated folder holds completely; empty when it holds none or
// only part of a copy.
std::string GeneratedHash(const std::filesystem::path& gen);

bool BuildContent(const ContentOptions& options, std::string& error);

}  // namespace music
