/*
 * Turns queued records into lines of JSON and appends them to the current events file, with a
 * memory backlog in between. WriteBatch formats each record into the backlog and WriteBacklog puts
 * the whole backlog on disk, opening the file on first use. When that fails the backlog stays, and
 * the next batch tries again. The file, backlog and streak flag are used without the lock, so
 * these steps must run on one thread; only the failure message and totals are guarded by the
 * mutex.
 */
#include "platform/analytics/EventSink.h"

#include <fmt/format.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

namespace platform::analytics {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// True for an empty or missing file, or one whose last byte ends a line.
bool EndsWithLineEnd(const std::filesystem::path& file) {
    // Every doubtful case counts as ended, so the caller adds a line end only after reading a last
    // byte that is not one.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return true;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return true;
    bool ends = std::fseek(in, -1, SEEK_END) != 0 || std::fgetc(in) == '\n';
    std::fclose(in);
    return ends;
}

}  // namespace

std::filesystem::path EventsFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "analytics" / "events.jsonl";
}

std::string FormatRecord(const Record& record) {
    nlohmann::ordered_json line;
    // Keys come out in the order they are assigned here, because ordered_json keeps insertion
    // order.
    line["kind"] = record.kind == RecordKind::Event ? "event" : "user_property";
    line["name"] = record.name;
    if (record.kind == RecordKind::Event) {
        nlohmann::ordered_json params = nlohmann::ordered_json::array();
        for (const Param& param : record.params) {
            nlohmann::ordered_json entry;
            entry["name"] = param.name;
            std::visit(
                [&entry](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    // The type is written beside the value, so a count of 3 gives
                    // "type":"int","value":3. A double that is not finite is dumped as null, and
                    // the tag still tells what it was.
                    if constexpr (std::is_same_v<T, std::string>) {
                        entry["type"] = "string";
                    } else if constexpr (std::is_same_v<T, int64_t>) {
                        entry["type"] = "int";
                    } else {
                        entry["type"] = "double";
                    }
                    entry["value"] = value;
                },
                param.value);
            params.push_back(std::move(entry));
        }
        line["params"] = std::move(params);
    } else {
        line["value"] = record.value;
    }
    line["time"] = record.time;
    // Indent -1 keeps the record on one line, and line breaks inside text are escaped, so one
    // record is exactly one line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::string> EventSink::TakeFailure() {
    std::lock_guard lock(mutex_);
    // Taking the message also clears it, so each one is handed out once.
    return std::exchange(failure_, std::nullopt);
}

uint64_t EventSink::LinesWritten() {
    std::lock_guard lock(mutex_);
    return written_;
}

uint64_t EventSink::LinesDropped() {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void EventSink::WriteBatch(std::vector<Item>& batch, uint64_t& written, uint64_t& dropped) {
    for (Item& item : batch) {
        // An empty folder means the same file as the record before. For the first folder the
        // backlog is normally empty, so the flush succeeds with 0 lines.
        if (!item.folder.empty() && EventsFile(item.folder) != file_) {
            // Lines of the old folder go to the old file or nowhere; they never move.
            const size_t pending = backlogLines_;
            if (WriteBacklog()) {
                written += pending;
            } else {
                dropped += pending;
            }
            backlog_.clear();
            backlogLines_ = 0;
            SwitchFile(item.folder);
        }
        std::string line = FormatRecord(item.record);
        line += '\n';
        // A line is dropped whole, never cut. With 1048500 bytes waiting, a 100-byte line goes
        // over the limit of 1048576, but a later 60-byte line still fits.
        if (backlog_.size() + line.size() > kBacklogBytes) {
            ++dropped;
            continue;
        }
        backlog_ += line;
        ++backlogLines_;
    }
    const size_t pending = backlogLines_;
    // On failure the lines are kept and counted nowhere yet; they count once, when they are
    // finally written or given up.
    if (WriteBacklog()) {
        written += pending;
        backlog_.clear();
        backlogLines_ = 0;
    }
}

bool EventSink::WriteBacklog() {
    if (backlog_.empty()) return true;
    if (file_.empty()) return false;
    if (!out_) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        out_ = std::fopen(file_.c_str(), "ab");
        if (!out_) {
            NoteFailure(fmt::format("cannot open the events file {}: {}", file_.string(), ErrnoText(errno)));
            return false;
        }
        // A line cut short by an earlier failed write must not swallow the next one.
        if (!EndsWithLineEnd(file_)) std::fputc('\n', out_);
    }
    // Flushing at once makes a full disk show up here, while the backlog still holds the lines.
    const size_t put = std::fwrite(backlog_.data(), 1, backlog_.size(), out_);
    if (put != backlog_.size() || std::fflush(out_) != 0) {
        NoteFailure(fmt::format("cannot write the events file {}: {}", file_.string(), ErrnoText(errno)));
        // Closing forces the next attempt to reopen the file and check its last byte again.
        std::fclose(out_);
        out_ = nullptr;
        return false;
    }
    failing_ = false;
    return true;
}

void EventSink::SwitchFile(const std::filesystem::path& folder) {
    if (out_) std::fclose(out_);
    out_ = nullptr;
    file_ = EventsFile(folder);
    failing_ = false;
}

void EventSink::NoteFailure(std::string message) {
    // Only the first failure of a streak leaves a message; a successful write or a new file ends
    // the streak.
    if (failing_) return;
    failing_ = true;
    std::lock_guard lock(mutex_);
    failure_ = std::move(message);
}

}  // namespace platform::analytics
