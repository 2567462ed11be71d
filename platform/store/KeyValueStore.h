#pragma once
// The key-value store of strings and integers, kept in one SQLite file. Each write commits
// on its own, so a crash never leaves a half-written value. Writes are committed by the
// writer thread (DiskWriter.h) in the order they are made; reads see them at once.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform {

class KeyValueStore {
  public:
    // Opens (or creates) the store. Only a file SQLite calls corrupt or not a database is
    // logged, moved aside as "<name>.corrupt-<unix time>" and replaced by a fresh store. A
    // store that cannot be written now (disk full, read-only) is kept and opened for reading
    // only. None, with the reason in `error`, when it cannot even be read (locked by another
    // program, no such folder).
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file,
                                               std::string* error = nullptr);
    // Waits until every write made through this store is on the disk.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int64_t GetInt(std::string_view key, int64_t fallback = 0) const;
    bool HasKey(std::string_view key) const;
    // The setters hand the write over and return at once; false when the store is read-only.
    // A commit that fails later is logged, and the old value comes back.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int64_t value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Writes made between BeginBatch and EndBatch commit together, in one transaction: after
    // a crash either all of them are on the disk or none. Batches nest; the outermost
    // EndBatch hands the transaction to the writer thread. Reads see each write at once.
    void BeginBatch();
    void EndBatch();

    // Every key ending with `suffix`, the most recently written first.
    std::vector<std::string> KeysEndingWith(std::string_view suffix) const;

    // True when writes are refused because the file could not be opened for writing.
    bool IsReadOnly() const { return writer_ == nullptr; }
    const std::filesystem::path& File() const { return file_; }

  private:
    KeyValueStore(sqlite3* reader, sqlite3* writer, std::filesystem::path file);
    std::optional<std::string> Read(std::string_view key) const;
    bool Write(std::string_view key, std::optional<std::string> value);
    // One handed-over write: the key, its value (none: a delete) and its serial.
    struct Entry {
        std::string key;
        std::optional<std::string> value;
        uint64_t serial = 0;
    };
    bool Apply(const Entry& entry);
    void Commit(const std::vector<Entry>& entries);

    // A value handed to the writer thread and not yet committed (none: a delete).
    struct Pending {
        std::optional<std::string> value;
        uint64_t serial = 0;
    };

    sqlite3* reader_;  // frame thread only
    sqlite3* writer_;  // writer thread only; none when read-only
    std::filesystem::path file_;
    mutable std::mutex pendingMutex_;
    std::map<std::string, Pending, std::less<>> pending_;
    uint64_t nextSerial_ = 0;
    int batchDepth_ = 0;        // frame thread only
    std::vector<Entry> batch_;  // writes waiting for the outermost EndBatch
};

// The store of the running game ("prefs.sqlite" in the data folder), opened at start.
KeyValueStore& Prefs();
// Replacing or closing the store waits until the old one's writes are on the disk.
void SetPrefs(std::unique_ptr<KeyValueStore> store);
bool HasPrefs();

}  // namespace platform
