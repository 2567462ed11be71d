#pragma once
// The desktop stand-in's store of analytics records: one JSON line per event or user
// property, appended to a file in the data folder by a writer thread of its own.
//
// The frame thread only queues a record (a lock and a move); formatting and all file work
// happen on the writer. A file that cannot be written does not stop the game: the lines wait
// in memory (up to kBacklogBytes) for the next attempt, and the failure is reported once per
// streak through TakeFailure, which the frame thread turns into a log line.

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsRecord.h"

namespace platform::analytics {

// The events file of a data folder.
std::filesystem::path EventsFile(const std::filesystem::path& dataFolder);

// One line of the events file for a record, without the line end. Text that is not valid
// UTF-8 is written with replacement characters rather than dropped.
std::string FormatRecord(const Record& record);

class EventSink {
  public:
    // Lines kept while the file cannot be written; beyond this, new records are dropped.
    static constexpr size_t kBacklogBytes = size_t{1} << 20;
    // Records queued beyond this (a writer that cannot keep up) are dropped, so memory stays
    // bounded.
    static constexpr size_t kMaxQueued = 100000;

    EventSink();
    // Writes what is queued, then stops the writer.
    ~EventSink();
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    // Frame thread: queues a record for the events file of `dataFolder`.
    void Push(Record record, const std::filesystem::path& dataFolder);
    // Blocks until the writer has dealt with everything queued so far.
    void Flush();
    // Frame thread: the message of a write failure not reported yet.
    std::optional<std::string> TakeFailure();

    uint64_t LinesWritten();
    uint64_t LinesDropped();

  private:
    struct Item {
        std::filesystem::path folder;  // set when the data folder changed before this record
        Record record;
    };

    void Run();
    // Formats and appends a batch, counting its lines written and dropped.
    void WriteBatch(std::vector<Item>& batch, uint64_t& written, uint64_t& dropped);
    // Writer thread: appends the backlog to the open file; false when it could not.
    bool WriteBacklog();
    void SwitchFile(const std::filesystem::path& folder);
    void NoteFailure(std::string message);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Item> queue_;
    std::string queuedFolder_;  // the folder of the last queued record
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    uint64_t written_ = 0;
    uint64_t dropped_ = 0;

    // Writer thread only.
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    std::string backlog_;
    size_t backlogLines_ = 0;
    bool failing_ = false;

    std::thread writer_;
};

}  // namespace platform::analytics
