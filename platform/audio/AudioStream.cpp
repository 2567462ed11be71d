/*
 * Decodes an audio file with mpg123 into a ring of blocks that a reader plays from. Open indexes
 * the file and decodes up to two blocks, Fill tops the ring up and Peek hands out runs of samples.
 * `written_` and `read_` count blocks upwards, and their difference is how many are in use. A seek
 * is a numbered request that Fill carries out; blocks carry the number they were decoded under, so
 * Peek can skip the outdated ones.
 */
#include "platform/audio/AudioStream.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/Mpg123Setup.h"

namespace platform {

AudioStream::AudioStream(std::filesystem::path file) : file_(std::move(file)) {}

AudioStream::~AudioStream() { CloseMpg123(decoder_); }

void AudioStream::Fail(const std::string& why) {
    error_ = why;
    CloseMpg123(decoder_);
    decoder_ = nullptr;
    // Stored last and with release, so a thread that sees Failed through an acquire load also sees
    // the reason.
    state_.store(State::Failed, std::memory_order_release);
}

void AudioStream::Open() {
    std::lock_guard lock(decoding_);
    // A repeated call finds the state moved on and does nothing.
    if (state_.load(std::memory_order_acquire) != State::Opening) return;
    if (Cancelled()) return Fail("cancelled");
    std::string why;
    decoder_ = OpenMpg123(file_, &rate_, &channels_, &why);
    if (!decoder_) return Fail(why);
    // A full scan gives the exact length and a complete index to seek through; it reads the
    // frame headers only, a few milliseconds even for a long song.
    if (mpg123_scan(decoder_) != MPG123_OK) return Fail("cannot index " + file_.string());
    const off_t length = mpg123_length(decoder_);
    frames_ = length > 0 ? static_cast<int64_t>(length) : 0;
    blocks_ = std::make_unique<Block[]>(kBlocks);
    scratch_.resize(sizeof(Block::samples));
    // The first blocks are there before the song is reported ready, so it sounds at once.
    for (int i = 0; i < 2 && !decodedAll_; ++i) {
        Block& block = blocks_[written_.load(std::memory_order_relaxed) % kBlocks];
        if (!DecodeBlock(block)) break;
        written_.fetch_add(1, std::memory_order_release);
    }
    // DecodeBlock leaves its error here, so a file that breaks within the first blocks fails even
    // if some samples came.
    if (!error_.empty()) return Fail(error_);
    if (frames_ == 0 && decodedFrame_ == 0) return Fail("no audio in " + file_.string());
    if (frames_ == 0) frames_ = decodedFrame_;
    state_.store(State::Ready, std::memory_order_release);
}

size_t AudioStream::MemoryBytes() const {
    return (blocks_ ? kBlocks * sizeof(Block) : 0) + scratch_.capacity() + sizeof(*this);
}

// Only records the wish; the decoder moves when Fill next compares generations, so of several
// requests made before that the last one counts. The number returned is the one to give to Peek.
uint32_t AudioStream::RequestSeek(int64_t frame) {
    std::lock_guard lock(seekMutex_);
    seekFrame_ = std::max<int64_t>(0, frame);
    ++seekGeneration_;
    latestGeneration_.store(seekGeneration_, std::memory_order_release);
    return seekGeneration_;
}

// Fills one block from the decoder; false when nothing more comes (the end or an error).
bool AudioStream::DecodeBlock(Block& block) {
    if (decodedAll_) return false;
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels_);
    const size_t want = frameBytes * kBlockFrames;
    size_t have = 0;
    bool restarted = false;  // a pass from the start that gives nothing ends the loop
    while (have < want) {
        size_t got = 0;
        const int rc = mpg123_read(decoder_, scratch_.data() + have, want - have, &got);
        // Counted before the result is checked, so samples that arrive together with the end or an
        // error are kept.
        have += got;
        if (got > 0) restarted = false;
        if (rc == MPG123_DONE) {
            // A loop carries on within the same block, so there is no gap at the seam.
            // decodedFrame_ is not reset: after one pass of 1000 frames the song's first frame is
            // numbered 1000.
            if (Loops() && !restarted && mpg123_seek(decoder_, 0, SEEK_SET) >= 0) {
                restarted = true;
                continue;
            }
            decodedAll_ = true;
            break;
        }
        if (rc == MPG123_NEW_FORMAT || rc == MPG123_OK) continue;
        error_ = "decode error in " + file_.string() + ": " + mpg123_strerror(decoder_);
        decodedAll_ = true;
        break;
    }
    // Whole frames only: at 4 bytes a frame, 4098 bytes give 1024 frames and the last 2 bytes are
    // dropped.
    const int frames = static_cast<int>(have / frameBytes);
    std::memcpy(block.samples.data(), scratch_.data(), static_cast<size_t>(frames) * frameBytes);
    block.first = decodedFrame_;
    block.frames = frames;
    block.generation = decodingGeneration_;
    decodedFrame_ += frames;
    if (decodedAll_) {
        endFrame_.store(decodedFrame_, std::memory_order_relaxed);
        // Stored after the end frame and with release, because Peek loads the generation first and
        // then trusts the frame.
        endGeneration_.store(decodingGeneration_, std::memory_order_release);
    }
    return frames > 0;
}

// With `wait` the call blocks for the decoder; without it, it gives up at once when another thread
// holds it. True when at least one block was added.
bool AudioStream::Fill(bool wait) {
    std::unique_lock lock(decoding_, std::defer_lock);
    if (wait) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return false;
    }
    if (state_.load(std::memory_order_acquire) != State::Ready || Cancelled()) return false;
    bool decoded = false;
    for (;;) {
        uint32_t generation = 0;
        int64_t target = 0;
        {
            // Number and target are copied together so that they belong to the same request, and
            // the lock is dropped before decoding so that RequestSeek need not wait for it.
            std::lock_guard seek(seekMutex_);
            generation = seekGeneration_;
            target = seekFrame_;
        }
        // Checked before each block, so a seek made during a refill takes effect at the next one.
        // It also revives a stream that had reached its end.
        if (generation != decodingGeneration_) {
            const off_t at = mpg123_seek(decoder_, static_cast<off_t>(target), SEEK_SET);
            decodingGeneration_ = generation;
            decodedAll_ = false;
            error_.clear();
            if (at < 0) {
                // Past the end or unseekable: the voice hears the end.
                decodedFrame_ = target;
                decodedAll_ = true;
                endFrame_.store(target, std::memory_order_relaxed);
                endGeneration_.store(generation, std::memory_order_release);
                continue;
            }
            decodedFrame_ = static_cast<int64_t>(at);
        }
        if (decodedAll_ || Cancelled()) return decoded;
        const uint64_t written = written_.load(std::memory_order_relaxed);
        // The ring is full, and the next slot still holds the oldest unread block. Were kBlocks 8,
        // written 11 and read 3 would both fall on slot 3.
        if (written - read_.load(std::memory_order_acquire) >= kBlocks) return decoded;
        if (DecodeBlock(blocks_[written % kBlocks])) {
            written_.store(written + 1, std::memory_order_release);
            decoded = true;
        }
    }
}

// The run points into the ring and holds good until a later Peek steps past its block, which lets
// Fill overwrite it. read_ is advanced without a compare, so only one thread at a time may call
// this.
AudioStream::Run AudioStream::Peek(uint32_t generation, int64_t frame, bool decodeIfMissing) {
    Run run;
    if (state_.load(std::memory_order_acquire) != State::Ready) return run;
    uint64_t read = read_.load(std::memory_order_relaxed);
    uint64_t written = written_.load(std::memory_order_acquire);
    for (;;) {
        if (read == written) {
            const bool ended = endGeneration_.load(std::memory_order_acquire) == generation &&
                               frame >= endFrame_.load(std::memory_order_relaxed);
            // A seek the decoder has not reached yet, or a ring the worker has not refilled.
            if (ended || !decodeIfMissing || Cancelled()) break;
            Fill(true);
            const uint64_t now = written_.load(std::memory_order_acquire);
            // Fill added nothing, so trying again could spin; the reader gets an empty run.
            if (now == written) break;
            written = now;
            continue;
        }
        const Block& block = blocks_[read % kBlocks];
        // Gives back blocks from another generation or wholly before `frame`: one holding frames 0
        // to 1023 goes once frame 1024 is asked for.
        if (block.generation != generation || block.first + block.frames <= frame) {
            read_.store(++read, std::memory_order_release);
            continue;
        }
        // The block stays until it is used up: with first 1024, 1024 frames and frame 1500, the
        // run has 548 frames. If the block starts later than `frame`, so does the run, and
        // run.first tells.
        const int64_t from = std::max(frame, block.first);
        run.first = from;
        run.frames = static_cast<int>(block.first + block.frames - from);
        run.samples = block.samples.data() + (from - block.first) * channels_;
        return run;
    }
    // Lets the reader tell the end of the song from a decoder that is merely behind.
    if (endGeneration_.load(std::memory_order_acquire) == generation &&
        frame >= endFrame_.load(std::memory_order_relaxed)) {
        run.ended = true;
    }
    return run;
}

}  // namespace platform
