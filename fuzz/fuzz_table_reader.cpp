// Feeds arbitrary text to the table reader as several row types.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/CsvDataTools.h"
#include "config/Difficulty.h"
#include "config/Language.h"
#include "config/SongList.h"
#include "platform/core/Log.h"

namespace {

template <typename T>
void Read(std::string_view text) {
    std::optional<CsvTable<T>> table = CsvDataTools::ReadCsvText<T>(text, "fuzz");
    if (!table) return;
    // Every kept row is found again by its key.
    for (size_t i = 0; i < table->Count(); ++i) {
        if (table->Find(table->KeyAt(i)) != &table->RowAt(i)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<SongList>(text);
    Read<Difficulty>(text);
    Read<Language>(text);
    // Lines are never empty and never keep a line feed; the raw stage agrees with the rows.
    const std::vector<std::string> lines = CsvDataTools::SplitLines(text);
    for (const std::string& line : lines) {
        if (line.empty() || line.find('\n') != std::string::npos) __builtin_trap();
    }
    std::optional<CsvDataTools::RawRows> raw = CsvDataTools::LinesToDic(lines, "fuzz");
    std::optional<CsvTable<Difficulty>> rows = CsvDataTools::ReadCsvText<Difficulty>(text, "fuzz");
    if (raw.has_value() != rows.has_value()) __builtin_trap();
    if (raw && raw->size() != rows->Count()) __builtin_trap();
    return 0;
}
