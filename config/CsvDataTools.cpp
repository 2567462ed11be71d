/*
 * Turns the text of a CSV resource into rows and typed values. A table is loaded by path, cut into
 * non-empty lines and then cut at commas into cells, which are views into those lines and must not
 * outlive them. ReadCsvToDic runs this whole path and returns owned text cells by integer key,
 * while the Assign overloads convert single cells to the type of the member they fill. Failure
 * comes back as nullopt or false, not as an exception from the parsing.
 */
#include "config/CsvDataTools.h"

#include <charconv>
#include <cmath>

#include "frame/LoadMgr.h"
#include "platform/core/Log.h"
#include "platform/core/LogExcerpt.h"

namespace {

constexpr std::string_view kTag = "Csv";
constexpr std::string_view kSpace = " \t\r\n\v\f";

// from_chars takes no leading "+"; a second sign after it is still refused.
std::string_view DropPlus(std::string_view text) {
    // "+5" becomes "5", while "+-5" keeps its plus so that from_chars rejects it instead of
    // reading -5. A lone "+" is also kept and fails there.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::string_view CsvDataTools::Trim(std::string_view cell) {
    const size_t begin = cell.find_first_not_of(kSpace);
    // A blank cell ends here, since substr would throw on a start of npos. Past this point a last
    // non-space character is sure to exist.
    if (begin == std::string_view::npos) return {};
    const size_t end = cell.find_last_not_of(kSpace);
    return cell.substr(begin, end - begin + 1);
}

std::optional<int32_t> CsvDataTools::ParseInt(std::string_view cell) {
    std::string_view text = DropPlus(Trim(cell));
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The number has to fill the whole trimmed cell: " +12 " gives 12, but "12.5" stops at the
    // point and is refused. A value outside 32 bits, such as 3000000000, sets the error code.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> CsvDataTools::ParseFloat(std::string_view cell) {
    std::string_view text = DropPlus(Trim(cell));
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", so the finite check is what keeps them out of table
    // values. Exponents are allowed: "1.5e3" reads as 1500.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> CsvDataTools::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Reaching the end sets `start` to size + 1, which ends the loop. Empty text and the piece
    // after a final line feed each take one pass and add nothing.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A table saved with CR LF line ends reads like one with bare line feeds.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines are dropped, so "a\r\n\r\nb" gives two entries and an index in the result
        // can fall behind the line's place in the file. A line of spaces is kept.
        if (!line.empty()) lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// A missing resource gives nullopt, whereas an empty one gives an empty list. The lines are
// copies, so they stay valid after the asset is released.
std::optional<std::vector<std::string>> CsvDataTools::GetDataArrayByPath(std::string_view path) {
    std::shared_ptr<TextAsset> asset = LoadMgr::Load<TextAsset>(path);
    if (!asset) {
        platform::Logf(platform::LogLevel::Error, kTag, "表 {} 读取失败: resource missing", path);
        return std::nullopt;
    }
    return SplitLines(asset->text);
}

// Gives at least one cell, even for an empty line, and keeps empty ones: "a,,b," yields "a", "",
// "b" and "". Quotes have no special meaning, so a comma inside them still splits. The caller's
// vector is cleared and refilled, which lets its capacity be reused from line to line.
void CsvDataTools::SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return;
        }
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

void CsvDataTools::LogBadKey(std::string_view path, size_t lineNumber, std::string_view cell) {
    platform::Logf(platform::LogLevel::Error, kTag, "表 {} 读取失败: line {} has no integer key: \"{}\"",
                   path, lineNumber, platform::LogExcerpt(cell));
}

void CsvDataTools::LogRepeatedKey(std::string_view path) {
    platform::LogError(kTag, "表 " + std::string(path) + "第一列数据（ID）重复");
}

std::optional<CsvDataTools::RawRows> CsvDataTools::LinesToDic(const std::vector<std::string>& lines,
                                                              std::string_view path) {
    RawRows rows;
    // The size is unsigned, so without the test an empty list would wrap around to an enormous
    // reservation.
    if (lines.size() > 1) rows.reserve(lines.size() - 1);
    const bool ok = ForEachRow(lines, path, [&](int32_t key, const std::vector<std::string_view>& cells) {
        // The cells are copied into strings because the result outlives the lines they point into;
        // in ReadCsvToDic those lines are a local.
        rows.emplace_back(key, std::vector<std::string>(cells.begin(), cells.end()));
    });
    // One failed walk discards the rows gathered so far, so callers get no partial table.
    if (!ok) return std::nullopt;
    return rows;
}

std::optional<CsvDataTools::RawRows> CsvDataTools::ReadCsvToDic(std::string_view path) {
    std::optional<std::vector<std::string>> lines = GetDataArrayByPath(path);
    if (!lines) return std::nullopt;
    return LinesToDic(*lines, path);
}

// The type of the field picks the overload. When a number does not parse, the field keeps the
// value it had.
bool CsvDataTools::Assign(int32_t& field, std::string_view cell) {
    std::optional<int32_t> value = ParseInt(cell);
    if (!value) return false;
    field = *value;
    return true;
}

bool CsvDataTools::Assign(float& field, std::string_view cell) {
    std::optional<float> value = ParseFloat(cell);
    if (!value) return false;
    field = *value;
    return true;
}

// Text has no invalid form, so this overload succeeds for any cell, and a blank one overwrites the
// field with an empty string.
bool CsvDataTools::Assign(std::string& field, std::string_view cell) {
    field = std::string(Trim(cell));
    return true;
}

void CsvDataTools::LogCellError(std::string_view failure, std::string_view rowType, std::string_view field,
                                std::string_view cell) {
    platform::LogError(kTag, "报错信息: " + std::string(failure) + "  --》 \r\n  " + std::string(rowType) +
                                 "  里的字段 ：" + std::string(field) + "类型  对应不上值 " +
                                 platform::LogExcerpt(cell));
}
