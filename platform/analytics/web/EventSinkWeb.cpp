#include <utility>

#include "platform/analytics/EventSink.h"

// A page without threads: each record is formatted and appended as it is pushed, on the main
// thread (a line to a file in memory costs microseconds).
namespace platform::analytics {

EventSink::EventSink() = default;

EventSink::~EventSink() {
    dropped_ += backlogLines_;
    if (out_) std::fclose(out_);
    out_ = nullptr;
}

void EventSink::Push(Record record, const std::filesystem::path& dataFolder) {
    std::vector<Item> batch(1);
    if (dataFolder.native() != queuedFolder_) {
        queuedFolder_ = dataFolder.native();
        batch[0].folder = dataFolder;
    }
    batch[0].record = std::move(record);
    uint64_t written = 0;
    uint64_t dropped = 0;
    WriteBatch(batch, written, dropped);
    std::lock_guard lock(mutex_);
    written_ += written;
    dropped_ += dropped;
}

void EventSink::Flush() {}

void EventSink::Run() {}

}  // namespace platform::analytics
