#pragma once
// Reads a song's chart ("Json/song/<name>") and turns its entry string into the chart in
// memory.
//
// The entry string is a comma-separated list of entries head[body]: the head gives the kind
// and the effect letter, the body's duration letters (Q=512 … O=1 units) add up to the
// entry's duration.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Singleton.h"
#include "music/Mp3Data.h"
#include "music/OneMp3.h"

class Mp3DataMgr : public Utils::Singleton<Mp3DataMgr> {
  public:
    static constexpr std::string_view path = "Json/song/";
    // No song is longer: a chart that lasts longer (a long piece of hours) is refused.
    static constexpr double kMaxChartSeconds = 3600.0;

    // A fresh chart for the resource path + `name`; null, with a log line naming the chart,
    // when it cannot be built (no chapter or period, a tempo that is not positive, an entry
    // without "[", a length past 32 bits or past the longest song). The controller keeps the
    // last chart read.
    std::shared_ptr<OneMp3> ReadData(const std::string& name);
    // The chart built from a document already parsed; `name` only names it in logs.
    static std::shared_ptr<OneMp3> Build(const Mp3Data& file, std::string_view name);

    const std::shared_ptr<OneMp3>& Current() const { return current; }
    const std::optional<Mp3Data>& CurrentData() const { return data; }

    // The entries of a whole entry string; none when an entry has no "[" (`error`, if given,
    // says which) or the chart's length does not fit 32 bits.
    static std::optional<std::vector<Main>> AnalysisMain(std::string_view main, std::string* error = nullptr);
    // The kind from the head, compared exactly: "empty" a rest, "C-99" the end, else a block.
    static ChaptersType CheckHead(std::string_view head);
    // The effect letter from the upper-cased head: the first of B, C, D, E, F it contains.
    static ChapterEffectType GetEffectType(std::string_view head);
    // The sum of the duration letters in the body; other characters count 0. Saturates at
    // the 32-bit limit.
    static int64_t CheckBody(std::string_view body);
    // Units of one duration letter (capitals only); 0 for any other character.
    static constexpr int32_t ConvertDurationType(char letter) {
        switch (letter) {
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
                return 0;
        }
    }

  private:
    std::optional<Mp3Data> data;
    std::shared_ptr<OneMp3> current;
};
