// Feeds arbitrary text to the chart reader, both as a whole chart document and as the entry
// string of one.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "music/Mp3DataMgr.h"
#include "platform/core/Log.h"
#include "save/JsonDataTool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<std::vector<Main>> entries = Mp3DataMgr::AnalysisMain(text);
    if (entries) {
        // One entry per comma-separated piece, and the whole length fits 32 bits.
        size_t commas = 0;
        for (char c : text) commas += c == ',';
        if (entries->size() != commas + 1) __builtin_trap();
        int64_t total = 0;
        for (const Main& entry : *entries) {
            if (entry.blockLength < 0) __builtin_trap();
            total += entry.blockLength;
        }
        if (total > std::numeric_limits<int32_t>::max()) __builtin_trap();
    }

    if (std::optional<Mp3Data> file = JsonDataTool::Parse<Mp3Data>(text)) {
        std::shared_ptr<OneMp3> chart = Mp3DataMgr::Build(*file, "fuzz");
        if (chart && !(chart->bpm > 0.0f)) __builtin_trap();
    }
    return 0;
}
