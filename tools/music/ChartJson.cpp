/*
 * Builds the chart from the inside out, a period in a chapter in the song object, and returns it
 * as tab-indented JSON text with a closing newline.
 */
#include "tools/music/ChartJson.h"

#include <nlohmann/json.hpp>

namespace music {

std::string ChartJson(const Score& score, const Timeline& timeline) {
    // The ordered type writes keys in the order listed here, not alphabetically.
    nlohmann::ordered_json period = {{"main", ChartMain(timeline)}, {"second", ""}};
    nlohmann::ordered_json chapter = {{"bpm", score.bpm},
                                      {"beats", std::to_string(score.beatsPerBar)},
                                      {"baseBeats", "4"},
                                      {"periods", nlohmann::ordered_json::array({period})}};
    nlohmann::ordered_json chart = {{"id", score.id},
                                    {"name", score.title},
                                    {"author", score.artist},
                                    {"chapters", nlohmann::ordered_json::array({chapter})}};
    return chart.dump(1, '\t') + "\n";
}

}  // namespace music
