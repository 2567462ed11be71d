#pragma once
// Reads the comma-separated tables. The text is split into lines at line feeds (one trailing
// carriage return is dropped, empty lines are skipped), the first line is a header, and every
// other line is split at each comma; there is no quoting. The first cell is the row key.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "config/CsvField.h"
#include "config/CsvTable.h"

class CsvDataTools {
  public:
    using RawRows = std::vector<std::pair<int32_t, std::vector<std::string>>>;

    // The non-empty lines of the text resource at `path`; none when it is missing.
    static std::optional<std::vector<std::string>> GetDataArrayByPath(std::string_view path);
    // Key and raw cells of every line after the header, in file order; a repeated key keeps
    // the first line. None when the resource is missing or a key does not parse.
    static std::optional<RawRows> ReadCsvToDic(std::string_view path);
    // The table at `path` as rows of T; none when the table cannot be read.
    template <typename T>
    static std::optional<CsvTable<T>> ReadCsvData(std::string_view _path) {
        std::optional<std::vector<std::string>> lines = GetDataArrayByPath(_path);
        if (!lines) return std::nullopt;
        return ReadCsvLines<T>(*lines, _path);
    }

    // The same stages on text already in memory; `path` only names the table in logs.
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::optional<RawRows> LinesToDic(const std::vector<std::string>& lines, std::string_view path);
    template <typename T>
    static std::optional<CsvTable<T>> ReadCsvText(std::string_view text, std::string_view path) {
        return ReadCsvLines<T>(SplitLines(text), path);
    }

    static std::string_view Trim(std::string_view cell);
    // Decimal integer, white space around it allowed; none when it does not fit 32 bits.
    static std::optional<int32_t> ParseInt(std::string_view cell);
    // Decimal number with "." as the decimal point; none when not a finite 32-bit float.
    static std::optional<float> ParseFloat(std::string_view cell);

  private:
    // Calls `row(key, cells)` for every line after the header whose key is new, in file
    // order; the cells view the line. False (logged) when a key does not parse.
    template <typename RowFn>
    static bool ForEachRow(const std::vector<std::string>& lines, std::string_view path, RowFn&& row) {
        std::unordered_set<int32_t> seen;
        seen.reserve(lines.size());
        std::vector<std::string_view> cells;
        for (size_t i = 1; i < lines.size(); ++i) {
            SplitCells(lines[i], cells);
            std::optional<int32_t> key = ParseInt(cells[0]);
            if (!key) {
                LogBadKey(path, i + 1, cells[0]);
                return false;
            }
            if (!seen.insert(*key).second) {
                LogRepeatedKey(path);
                continue;
            }
            row(*key, cells);
        }
        return true;
    }

    template <typename T>
    static std::optional<CsvTable<T>> ReadCsvLines(const std::vector<std::string>& lines,
                                                   std::string_view path) {
        const auto fields = T::Fields();
        CsvTable<T> table;
        table.Reserve(lines.empty() ? 0 : lines.size() - 1);
        const bool ok = ForEachRow(lines, path, [&](int32_t key, const std::vector<std::string_view>& cells) {
            T row{};
            const size_t filled = std::min(cells.size(), fields.size());
            for (size_t i = 0; i < filled; ++i) {
                const std::string_view cell = cells[i];
                std::visit(
                    [&](auto member) {
                        if (!Assign(row.*member, cell)) {
                            LogCellError(FailureText(row.*member), T::TypeName, fields[i].name, cell);
                        }
                    },
                    fields[i].member);
            }
            if (filled < fields.size()) {
                LogCellError("line has " + std::to_string(cells.size()) + " cells, needs " +
                                 std::to_string(fields.size()),
                             T::TypeName, fields[filled].name, "");
            }
            table.Add(key, std::move(row));
        });
        if (!ok) return std::nullopt;
        return table;
    }

    // Every comma starts a new cell; there is always at least one.
    static void SplitCells(std::string_view line, std::vector<std::string_view>& cells);
    static void LogBadKey(std::string_view path, size_t lineNumber, std::string_view cell);
    static void LogRepeatedKey(std::string_view path);
    static bool Assign(int32_t& field, std::string_view cell);
    static bool Assign(float& field, std::string_view cell);
    static bool Assign(std::string& field, std::string_view cell);
    static std::string FailureText(const int32_t&) { return "not a 32-bit integer"; }
    static std::string FailureText(const float&) { return "not a decimal number"; }
    static std::string FailureText(const std::string&) { return "not a text"; }
    static void LogCellError(std::string_view failure, std::string_view rowType, std::string_view field,
                             std::string_view cell);
};
