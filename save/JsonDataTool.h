#pragma once
// Reading and writing save records as JSON files, with a copy of every written text kept in
// the key-value store under the file's full path; and reading JSON text resources (charts).

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "save/LoadMode.h"

class JsonDataTool {
  public:
    // The writable data folder + "/json".
    static std::string josnDir();

    // Serialises the record (indented), writes it crash-safely to `_path` and stores the same
    // text as the backup under `_path`. When serialising fails the old file and backup stay.
    template <typename T>
    static void WriteJson(const std::string& _path, const T& jsonData) {
        std::optional<std::string> text = ToText(jsonData);
        if (!text) return;
        WriteText(_path, *text);
    }

    // Never fails: the file (or the resource in `Resouces` mode), else the backup copy, else a
    // default record. A missing file is restored from the backup, or created with the default.
    template <typename T>
    static T ReadJson(const std::string& _path, LoadMode mode) {
        if (mode == LoadMode::Resouces) {
            std::optional<std::string> text = ResourceText(_path);
            if (text) {
                if (std::optional<T> parsed = Parse<T>(*text)) return std::move(*parsed);
            }
            return FromBackup<T>(_path, text ? *text : std::string{}).value_or(T{});
        }
        if (!FileExists(_path)) {
            std::optional<std::string> backup = Backup(_path);
            if (backup) {
                if (std::optional<T> restored = Parse<T>(*backup)) {
                    LogRestoredMissing(_path);
                    WriteJson(_path, *restored);
                    return std::move(*restored);
                }
            }
            T fresh{};
            WriteJson(_path, fresh);
            return fresh;
        }
        std::optional<std::string> text = FileText(_path);
        if (text) {
            if (std::optional<T> parsed = Parse<T>(*text)) return std::move(*parsed);
        }
        return FromBackup<T>(_path, text ? *text : std::string{}).value_or(T{});
    }

    // The record in a read-only JSON text resource ("Json/song/2209_all"); none when the
    // resource is missing or does not hold a record of this type.
    template <typename T>
    static std::optional<T> ReadResource(std::string_view resourcePath) {
        std::optional<std::string> text = ResourceText(std::string(resourcePath));
        if (!text) return std::nullopt;
        return Parse<T>(*text);
    }

    // A record from JSON text; none unless the text is one JSON object whose values fit the
    // record (empty text and `null` are failures too). Keys missing keep their defaults.
    template <typename T>
    static std::optional<T> Parse(std::string_view text) {
        nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
        if (root.is_discarded() || !root.is_object()) {
            LogParseFailure(root.is_discarded() ? "not JSON" : "not a JSON object");
            return std::nullopt;
        }
        try {
            T value{};
            root.get_to(value);
            return value;
        } catch (const std::exception& e) {
            LogParseFailure(e.what());
            return std::nullopt;
        }
    }

    // The indented text of a record; none (logged) when serialising fails.
    template <typename T>
    static std::optional<std::string> ToText(const T& jsonData) {
        try {
            nlohmann::ordered_json root = jsonData;
            return root.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        } catch (const std::exception& e) {
            LogSerializeFailure(e.what());
            return std::nullopt;
        }
    }

    // Stores `text` as the backup, then hands it to the writer thread, which writes it to
    // `_path` through a temporary file, flushed and renamed over the old one (failures are
    // logged there). Inside a step (SaveStep.h) the file waits for the step's end. Reads in
    // this process see it at once; pause and quit wait until it is durable.
    static bool WriteText(const std::string& _path, std::string_view text);
    // The backup copy stored for `_path` (under its canonical path, under another spelling of
    // it written by an older build, or under the path the data folder had before it was moved
    // or copied); none when there is none (or no store is open).
    static std::optional<std::string> Backup(const std::string& _path);
    // At boot, before any record is read: the copies kept where a moved data folder was move
    // to its path now; and a file that differs from a readable copy was cut short after the
    // copy committed, so it is brought up to the copy.
    static void Reconcile(const std::string& _path);
    // Hands the file writes of the step that just ended to the writer thread, behind its
    // transaction.
    static void FlushStepFiles();

  private:
    template <typename T>
    static std::optional<T> FromBackup(const std::string& _path, const std::string& badText) {
        LogBadText(badText);
        std::optional<std::string> backup = Backup(_path);
        LogBackupText(backup ? *backup : std::string{});
        if (!backup) return std::nullopt;
        return Parse<T>(*backup);
    }

    static bool FileExists(const std::string& _path);
    static std::optional<std::string> FileText(const std::string& _path);
    static std::optional<std::string> ResourceText(const std::string& resourcePath);
    static void LogParseFailure(std::string_view reason);
    static void LogSerializeFailure(std::string_view reason);
    static void LogBadText(std::string_view text);
    static void LogBackupText(std::string_view text);
    static void LogRestoredMissing(std::string_view _path);
};
