#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <charconv>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/DiskWriter.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "store";

// The outcome of one open attempt: the connection, or SQLite's code and message.
struct Attempt {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string message;
};

// SQLite gives NULL for a NULL column (and when out of memory); that is no text, not "".
std::optional<std::string> ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return std::nullopt;
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

bool Fail(Attempt& attempt, sqlite3* db, int code) {
    attempt.code = code;
    attempt.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return false;
}

bool Exec(Attempt& attempt, sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(attempt, db, rc);
}

// Reads the whole file once; "ok" only from a healthy database.
bool QuickCheck(Attempt& attempt, sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::optional<std::string> verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::nullopt;
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(attempt, db, rc);
    if (verdict != "ok") {
        attempt.code = SQLITE_CORRUPT;
        attempt.message = "quick_check: " + verdict.value_or("no verdict");
        return false;
    }
    return true;
}

sqlite3* OpenConnection(Attempt& attempt, const std::string& file, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        Fail(attempt, db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Opens the file and proves it is a healthy database with our table.
Attempt TryOpen(const std::filesystem::path& file) {
    Attempt attempt;
    sqlite3* db = OpenConnection(attempt, file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return attempt;
    // WAL with full sync: a crash or power loss keeps either the old or the new value.
    bool healthy = QuickCheck(attempt, db) && Exec(attempt, db, "PRAGMA journal_mode=WAL") &&
                   Exec(attempt, db, "PRAGMA synchronous=FULL") &&
                   Exec(attempt, db,
                        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
    if (!healthy) {
        sqlite3_close(db);
        return attempt;
    }
    attempt.db = db;
    return attempt;
}

bool IsLocked(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A file path as an SQLite URI ("file:" + the path with its special characters escaped).
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

sqlite3* OpenForReading(Attempt& attempt, const std::string& uri, int flags) {
    sqlite3* db = OpenConnection(attempt, uri, flags | SQLITE_OPEN_URI);
    if (!db) return nullptr;
    // Exclusive locking keeps SQLite's WAL index in memory, which a full disk has no room for.
    if (!Exec(attempt, db, "PRAGMA locking_mode=EXCLUSIVE") || !QuickCheck(attempt, db)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// A store that cannot be written (disk full, read-only): one connection that never writes.
Attempt TryOpenForReading(const std::filesystem::path& file) {
    Attempt attempt;
    attempt.db = OpenForReading(attempt, FileUri(file, "mode=rw"), SQLITE_OPEN_READWRITE);
    if (!attempt.db) attempt.db = OpenForReading(attempt, FileUri(file, "mode=ro"), SQLITE_OPEN_READONLY);
    // A read-only folder cannot get the WAL's side files. With no log left over, everything
    // is in the main file, which is then safe to read as unchanging; but never past a lock,
    // which says another program is changing it.
    const std::filesystem::path wal = file.string() + "-wal";
    std::error_code ec;
    bool noLog = !std::filesystem::exists(wal, ec) && !ec;
    if (!noLog) noLog = std::filesystem::file_size(wal, ec) == 0 && !ec;
    if (!attempt.db && noLog && !IsLocked(attempt.code)) {
        attempt.db = OpenForReading(attempt, FileUri(file, "immutable=1"), SQLITE_OPEN_READONLY);
    }
    return attempt;
}

bool IsCorrupt(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void MoveAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::string suffix = ".corrupt-" + std::to_string(UnixNowSeconds());
    std::filesystem::rename(file, file.string() + suffix, ec);
    for (const char* extra : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + extra;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, side.string() + suffix, ec);
    }
}

std::unique_ptr<KeyValueStore>& Global() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file, std::string* error) {
    Attempt attempt = TryOpen(file);
    if (!attempt.db && IsCorrupt(attempt.code)) {
        Logf(LogLevel::Error, kTag, "key-value store {} is unreadable ({}); moved aside, starting fresh",
             file.string(), attempt.message);
        MoveAside(file);
        attempt = TryOpen(file);
    }
    if (!attempt.db) {
        // Full, read-only, locked: the values are still there, so the file is never moved.
        std::string reason = attempt.message;
        // Past a lock nothing can be read either; say so at once.
        if (!IsLocked(attempt.code)) attempt = TryOpenForReading(file);
        if (!attempt.db) {
            std::string message = "cannot open the key-value store " + file.string() + ": " + reason;
            Logf(LogLevel::Error, kTag, "{}", message);
            if (error) *error = message;
            return nullptr;
        }
        Logf(LogLevel::Error, kTag, "key-value store {} cannot be written ({}); kept, nothing is saved to it",
             file.string(), reason);
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(attempt.db, nullptr, file));
    }
    // The writer thread commits through a connection of its own, so reads on the frame thread
    // never wait for its fsync.
    Attempt writing;
    sqlite3* writer = OpenConnection(writing, file.string(), SQLITE_OPEN_READWRITE);
    if (!writer || !Exec(writing, writer, "PRAGMA synchronous=FULL")) {
        sqlite3_close(writer);
        sqlite3_close(attempt.db);
        std::string message = "cannot open the key-value store " + file.string() + ": " + writing.message;
        Logf(LogLevel::Error, kTag, "{}", message);
        if (error) *error = message;
        return nullptr;
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(attempt.db, writer, file));
}

KeyValueStore::KeyValueStore(sqlite3* reader, sqlite3* writer, std::filesystem::path file)
    : reader_(reader), writer_(writer), file_(std::move(file)) {}

KeyValueStore::~KeyValueStore() {
    // Queued commits use this store's connection.
    WaitForWrites();
    sqlite3_close(writer_);
    sqlite3_close(reader_);
}

std::optional<std::string> KeyValueStore::Read(std::string_view key) const {
    {
        std::lock_guard lock(pendingMutex_);
        if (auto it = pending_.find(key); it != pending_.end()) return it->second.value;
    }
    // A value that left the pending list was committed first, so this read sees it.
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> result;
    if (sqlite3_prepare_v2(reader_, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) result = ColumnText(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return result;
}

bool KeyValueStore::Write(std::string_view key, std::optional<std::string> value) {
    if (!writer_) {
        Logf(LogLevel::Error, kTag, "write of key {} refused: the store {} is read-only", key,
             file_.string());
        return false;
    }
    Entry entry{std::string(key), std::move(value), 0};
    {
        std::lock_guard lock(pendingMutex_);
        entry.serial = ++nextSerial_;
        pending_[entry.key] = Pending{entry.value, entry.serial};
    }
    if (batchDepth_ > 0) {
        batch_.push_back(std::move(entry));
        return true;
    }
    QueueWrite([this, entries = std::vector<Entry>{std::move(entry)}] { Commit(entries); });
    return true;
}

void KeyValueStore::BeginBatch() { ++batchDepth_; }

void KeyValueStore::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0 || batch_.empty()) return;
    QueueWrite([this, entries = std::exchange(batch_, {})] { Commit(entries); });
}

bool KeyValueStore::Apply(const Entry& entry) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = entry.value ? "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)"
                                  : "DELETE FROM kv WHERE key = ?1";
    bool ok = sqlite3_prepare_v2(writer_, sql, -1, &stmt, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(stmt, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_TRANSIENT);
        if (entry.value) {
            sqlite3_bind_text(stmt, 2, entry.value->data(), static_cast<int>(entry.value->size()),
                              SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (!ok) Logf(LogLevel::Error, kTag, "write of key {} failed: {}", entry.key, sqlite3_errmsg(writer_));
    sqlite3_finalize(stmt);
    return ok;
}

void KeyValueStore::Commit(const std::vector<Entry>& entries) {
    // Several values go in one transaction, so a crash keeps all of them or none.
    const bool together = entries.size() > 1;
    Attempt attempt;
    bool ok = !together || Exec(attempt, writer_, "BEGIN IMMEDIATE");
    for (size_t i = 0; ok && i < entries.size(); ++i) ok = Apply(entries[i]);
    if (together) {
        if (ok) ok = Exec(attempt, writer_, "COMMIT");
        if (!ok) {
            Logf(LogLevel::Error, kTag, "a commit of {} values failed, none kept: {}", entries.size(),
                 sqlite3_errmsg(writer_));
            sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    std::lock_guard lock(pendingMutex_);
    // A newer value handed over meanwhile stays the one reads see.
    for (const Entry& entry : entries) {
        auto it = pending_.find(entry.key);
        if (it != pending_.end() && it->second.serial == entry.serial) pending_.erase(it);
    }
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto value = Read(key);
    return value ? *value : std::string(fallback);
}

int64_t KeyValueStore::GetInt(std::string_view key, int64_t fallback) const {
    auto value = Read(key);
    if (!value) return fallback;
    const std::string& text = *value;
    const char* last = text.data() + text.size();
    int64_t parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), last, parsed);
    return ec == std::errc{} && end == last ? parsed : fallback;
}

bool KeyValueStore::HasKey(std::string_view key) const { return Read(key).has_value(); }

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

bool KeyValueStore::SetInt(std::string_view key, int64_t value) { return Write(key, std::to_string(value)); }

bool KeyValueStore::DeleteKey(std::string_view key) { return Write(key, std::nullopt); }

bool KeyValueStore::DeleteAll() {
    if (!writer_) return false;
    // Rare: wait for what is queued, then clear in one commit with nothing pending.
    WaitForWrites();
    Attempt attempt;
    bool ok = Exec(attempt, writer_, "DELETE FROM kv");
    if (!ok) Logf(LogLevel::Error, kTag, "clearing {} failed: {}", file_.string(), attempt.message);
    return ok;
}

std::vector<std::string> KeyValueStore::KeysEndingWith(std::string_view suffix) const {
    std::vector<std::string> keys;
    sqlite3_stmt* stmt = nullptr;
    // INSERT OR REPLACE gives a rewritten key a new rowid, so rowid order is write order.
    if (sqlite3_prepare_v2(reader_, "SELECT key FROM kv ORDER BY rowid DESC", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::optional<std::string> key = ColumnText(stmt, 0);
            if (key && key->ends_with(suffix)) keys.push_back(std::move(*key));
        }
    }
    sqlite3_finalize(stmt);
    std::lock_guard lock(pendingMutex_);
    for (const auto& [key, entry] : pending_) {
        std::erase(keys, key);
        if (entry.value && key.ends_with(suffix)) keys.insert(keys.begin(), key);
    }
    return keys;
}

KeyValueStore& Prefs() {
    if (!Global()) throw std::logic_error("the key-value store is not open");
    return *Global();
}

void SetPrefs(std::unique_ptr<KeyValueStore> store) { Global() = std::move(store); }

bool HasPrefs() { return Global() != nullptr; }

}  // namespace platform
