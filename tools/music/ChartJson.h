// The chart file of a song, written from its score.
#pragma once

#include <string>

#include "tools/music/Score.h"
#include "tools/music/Timeline.h"

namespace music {

std::string ChartJson(const Score& score, const Timeline& timeline);

}  // namespace music
