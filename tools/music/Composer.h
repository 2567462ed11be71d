// Writes the scores of the game's songs, menu loops and sounds from seeded generators.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace music {

// Every score as (file name relative to assets/scores, text), the same on every run.
std::vector<std::pair<std::string, std::string>> ComposeAll();

}  // namespace music
