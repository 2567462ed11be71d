/*
 * Turns the JSON text of one chart into entries with start times, giving up at the first departure
 * from the format and leaving the reason in why. ReadChart checks the shape of the document, then
 * splits the main string at its commas and passes each piece to ReadEntry, which adds up the
 * duration letters. Start times come from a running count of units, so the entries must be read in
 * order. A failed read can leave the chart partly filled, so callers should use it only after
 * true.
 */
#include "tests/content_songs/ChartReader.h"

#include <nlohmann/json.hpp>

namespace content_test {
namespace {

// From G on, each letter is worth half the one before. ReadChart counts 32 units to a beat, so J
// is one beat and H is four. Real lengths are positive, which leaves -1 free to mean an unknown
// letter.
int LetterUnits(char c) {
    switch (c) {
        case 'Q':
            return 512;
        case 'G':
            return 256;
        case 'H':
            return 128;
        case 'I':
            return 64;
        case 'J':
            return 32;
        case 'K':
            return 16;
        case 'L':
            return 8;
        case 'M':
            return 4;
        case 'N':
            return 2;
        case 'O':
            return 1;
        default:
            return -1;
    }
}

bool ReadEntry(const std::string& text, ChartEntry& e, std::string& why) {
    size_t open = text.find('[');
    // The test for a missing bracket comes first, so back() is never called on an empty piece,
    // such as the one between two adjacent commas.
    if (open == std::string::npos || text.back() != ']' ||
        text.find('[', open + 1) != std::string::npos) {
        why = "entry not of the form head[letters]: '" + text + "'";
        return false;
    }
    std::string head = text.substr(0, open);
    // Drops both brackets: in "C1[KL]" the size is 6 and open is 2, so two characters are taken
    // from position 3, "KL".
    std::string body = text.substr(open + 1, text.size() - open - 2);
    if (head == "empty") {
        e.kind = EntryKind::Empty;
    } else if (head == "C-99") {
        e.kind = EntryKind::End;
        e.effect = 'C';
    } else if (head.size() == 2 && head[1] == '1' && head[0] >= 'A' && head[0] <= 'F') {
        e.kind = EntryKind::Block;
        // A1 is a block without an effect and is stored as 0; B1 to F1 keep their letter.
        e.effect = head[0] == 'A' ? 0 : head[0];
    } else {
        why = "unknown head '" + head + "'";
        return false;
    }
    e.units = 0;
    for (char c : body) {
        int u = LetterUnits(c);
        if (u < 0) {
            why = "not a duration letter in '" + text + "'";
            return false;
        }
        // Letters add up, so "KL" is 16 + 8 = 24 units.
        e.units += u;
    }
    // Empty brackets pass through the loop untouched and are refused here.
    if (e.units <= 0) {
        why = "entry without length: '" + text + "'";
        return false;
    }
    return true;
}

}  // namespace

bool ReadChart(const std::string& json, Chart& chart, std::string& why) {
    // With false as the third argument the parser returns a discarded value on bad input instead
    // of throwing.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (const char* key : {"id", "name", "author", "chapters"}) {
        if (!doc.contains(key)) {
            why = std::string("missing key ") + key;
            return false;
        }
    }
    if (!doc["id"].is_number_integer() || !doc["name"].is_string() || !doc["author"].is_string() ||
        !doc["chapters"].is_array() || doc["chapters"].size() != 1) {
        why = "wrong type of id, name, author or chapters";
        return false;
    }
    const auto& chapter = doc["chapters"][0];
    if (!chapter["bpm"].is_number() || !chapter["beats"].is_string() ||
        !chapter["baseBeats"].is_string() || !chapter["periods"].is_array() ||
        chapter["periods"].size() != 1) {
        why = "wrong chapter";
        return false;
    }
    const auto& period = chapter["periods"][0];
    if (!period["main"].is_string() || !period["second"].is_string()) {
        why = "wrong period";
        return false;
    }
    chart.id = doc["id"].get<int>();
    chart.name = doc["name"].get<std::string>();
    chart.author = doc["author"].get<std::string>();
    chart.bpm = chapter["bpm"].get<double>();
    if (chart.bpm <= 0) {
        why = "bpm must be positive";
        return false;
    }
    const std::string main = period["main"].get<std::string>();
    // At 120 bpm a unit lasts 60 / (120 * 32) = 0.015625 s.
    const double unitSeconds = 60.0 / (chart.bpm * 32.0);
    chart.entries.clear();
    int64_t at = 0;
    size_t from = 0;
    for (;;) {
        size_t comma = main.find(',', from);
        std::string piece =
            main.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        ChartEntry e;
        if (!ReadEntry(piece, e, why))
            return false;
        // Multiplying the whole count of units each time keeps rounding errors from piling up
        // along the song. After "empty[H],C1[KL]" the count is 128 + 24 = 152, so at 120 bpm the
        // next entry starts at 2.375 s.
        e.start = static_cast<double>(at) * unitSeconds;
        at += e.units;
        chart.entries.push_back(e);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    for (size_t i = 0; i + 1 < chart.entries.size(); ++i) {
        if (chart.entries[i].kind == EntryKind::End) {
            why = "end marker before the end";
            return false;
        }
    }
    // The loop above has stored at least one entry by now, so back() is valid.
    if (chart.entries.back().kind != EntryKind::End) {
        why = "no end marker";
        return false;
    }
    // The count includes the end marker's own length.
    chart.totalSeconds = static_cast<double>(at) * unitSeconds;
    return true;
}

}  // namespace content_test
