/*
 * Turns a stored chart file into the timed entry list that a run plays. ReadData loads the JSON
 * and passes it to Build, which checks chapter, period and tempo before AnalysisMain splits the
 * entry text at commas. Each entry gives a head, read for its type and effect, and a body, whose
 * characters add up to its length. One bad entry refuses the whole chart, so callers get a
 * complete chart or null.
 */
#include "music/Mp3DataMgr.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "save/JsonDataTool.h"

namespace {

constexpr std::string_view kTag = "Mp3Data";
// An entry's length is stored as int32_t, so sums are kept in 64 bits and checked against this
// limit before narrowing.
constexpr int64_t kMaxUnits = std::numeric_limits<int32_t>::max();

// Enough of an entry to find it in the file.
std::string Excerpt(std::string_view text) {
    constexpr size_t kMax = 40;
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "…";
}

}  // namespace

// Exact and case-sensitive, unlike GetEffectType; a head that matches neither word counts as a
// block entry.
ChaptersType Mp3DataMgr::CheckHead(std::string_view head) {
    if (head == "empty") return ChaptersType::Empty;
    if (head == "C-99") return ChaptersType::End;
    return ChaptersType::Cl;
}

// The earliest letter of the alphabet wins, not the first one in the text: "F2c" gives C1. Digits
// and other characters are ignored.
ChapterEffectType Mp3DataMgr::GetEffectType(std::string_view head) {
    bool has[5] = {false, false, false, false, false};  // B C D E F
    // "EMPTY" in any case must be recognised as a whole word, since its E would otherwise select
    // E1.
    bool isEmpty = head.size() == 5;
    constexpr std::string_view kEmpty = "EMPTY";
    for (size_t i = 0; i < head.size(); ++i) {
        char c = head[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (isEmpty && c != kEmpty[i]) isEmpty = false;
        if (c >= 'B' && c <= 'F') has[c - 'B'] = true;
    }
    if (isEmpty) return ChapterEffectType::None;
    constexpr ChapterEffectType kOrder[5] = {ChapterEffectType::B1, ChapterEffectType::C1,
                                             ChapterEffectType::D1, ChapterEffectType::E1,
                                             ChapterEffectType::F1};
    for (int i = 0; i < 5; ++i) {
        if (has[i]) return kOrder[i];
    }
    return ChapterEffectType::None;
}

// Returns the summed units, or 2147483648 as a marker for too long, a value no accepted body can
// have.
int64_t Mp3DataMgr::CheckBody(std::string_view body) {
    int64_t units = 0;
    for (char c : body) {
        units += ConvertDurationType(c);
        // Past the limit the entry is refused anyway; stop before the sum itself overflows.
        if (units > kMaxUnits) return kMaxUnits + 1;
    }
    return units;
}

// For example, "C1[a,empty[b" yields two entries with heads "C1" and "empty" and bodies "a" and
// "b". Empty text or a trailing comma leaves an entry without '[', which refuses the chart.
std::optional<std::vector<Main>> Mp3DataMgr::AnalysisMain(std::string_view main, std::string* error) {
    std::vector<Main> entries;
    int64_t total = 0;
    size_t start = 0;
    size_t index = 0;
    while (true) {
        const size_t comma = main.find(',', start);
        const std::string_view entry =
            main.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const size_t open = entry.find('[');
        if (open == std::string_view::npos) {
            if (error) {
                *error = "entry " + std::to_string(index) + " \"" + Excerpt(entry) + "\" has no '['";
            }
            return std::nullopt;
        }
        const std::string_view head = entry.substr(0, open);
        // A closing ']' is not stripped, so it passes through ConvertDurationType like the other
        // characters.
        std::string_view body = entry.substr(open + 1);
        // Text after a second '[' is not part of the body.
        body = body.substr(0, body.find('['));

        const int64_t length = CheckBody(body);
        total += length;
        // Checking the running total after each entry also keeps the 64-bit sum far from overflow.
        if (length > kMaxUnits || total > kMaxUnits) {
            if (error) {
                *error = "entry " + std::to_string(index) + ": chart longer than 2147483647 units";
            }
            return std::nullopt;
        }
        entries.push_back(Main{CheckHead(head), static_cast<int32_t>(length), GetEffectType(head)});

        if (comma == std::string_view::npos) break;
        start = comma + 1;
        ++index;
    }
    return entries;
}

// Each refusal is logged with the chart's name and returns null.
std::shared_ptr<OneMp3> Mp3DataMgr::Build(const Mp3Data& file, std::string_view name) {
    if (file.chapters.empty()) {
        platform::Logf(platform::LogLevel::Error, kTag, "chart {}: no chapters", name);
        return nullptr;
    }
    const Chapters& chapter = file.chapters.front();
    if (chapter.periods.empty()) {
        platform::Logf(platform::LogLevel::Error, kTag, "chart {}: first chapter has no periods", name);
        return nullptr;
    }
    // Every duration is divided by the tempo; a chart without one cannot be timed.
    if (!std::isfinite(chapter.bpm) || chapter.bpm <= 0.0f) {
        platform::Logf(platform::LogLevel::Error, kTag, "chart {}: bpm {} is not positive", name,
                       chapter.bpm);
        return nullptr;
    }
    std::string error;
    std::optional<std::vector<Main>> entries = AnalysisMain(chapter.periods.front().main, &error);
    if (!entries) {
        platform::Logf(platform::LogLevel::Error, kTag, "chart {}: {}", name, error);
        return nullptr;
    }
    auto chart = std::make_shared<OneMp3>();
    chart->bpm = chapter.bpm;
    chart->main = std::move(*entries);
    // Bpm and entries are filled in first because the length in seconds is computed from the chart
    // itself.
    if (const double seconds = chart->Seconds(chart->TotalUnits()); seconds > kMaxChartSeconds) {
        platform::Logf(platform::LogLevel::Error, kTag,
                       "chart {}: {:.0f} s long, longer than any song ({:.0f} s)", name, seconds,
                       kMaxChartSeconds);
        return nullptr;
    }
    chart->id = file.id;
    chart->name = file.name;
    chart->author = file.author;
    chart->beats = chapter.beats;
    chart->baseBeats = chapter.baseBeats;
    return chart;
}

// Both earlier results are dropped before reading, so the previous song's chart cannot be taken
// for this one. After a refusal by Build, current is null while data still holds the parsed file.
std::shared_ptr<OneMp3> Mp3DataMgr::ReadData(const std::string& name) {
    data.reset();
    current.reset();
    const std::string resource = std::string(path) + name;
    data = JsonDataTool::ReadJson<Mp3Data>(resource, LoadMode::Resouces);
    current = Build(*data, resource);
    return current;
}
