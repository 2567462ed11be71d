#include <utility>

#include "platform/analytics/EventSink.h"

// The sink's writer thread: the frame thread only queues, the writer formats and appends.
namespace platform::analytics {

EventSink::EventSink() : writer_([this] { Run(); }) {}

EventSink::~EventSink() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void EventSink::Push(Record record, const std::filesystem::path& dataFolder) {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kMaxQueued) {
        ++dropped_;
        return;
    }
    Item item;
    if (dataFolder.native() != queuedFolder_) {
        queuedFolder_ = dataFolder.native();
        item.folder = dataFolder;
    }
    item.record = std::move(record);
    const bool wasEmpty = queue_.empty();
    queue_.push_back(std::move(item));
    // A writer that is busy takes the rest with its next batch; only an idle one needs waking.
    if (wasEmpty) wake_.notify_one();
}

void EventSink::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void EventSink::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, and nothing left to write
        std::vector<Item> batch;
        batch.swap(queue_);
        busy_ = true;
        lock.unlock();

        uint64_t written = 0;
        uint64_t dropped = 0;
        WriteBatch(batch, written, dropped);

        lock.lock();
        written_ += written;
        dropped_ += dropped;
        busy_ = false;
        idle_.notify_all();
    }
    dropped_ += backlogLines_;
    lock.unlock();
    if (out_) std::fclose(out_);
    out_ = nullptr;
}

}  // namespace platform::analytics
