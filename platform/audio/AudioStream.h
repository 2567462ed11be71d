#pragma once
// A song streamed from its MP3 file: an audio worker decodes a few seconds ahead into a ring
// of blocks that the mixer reads without locking. Seeking goes through libmpg123's frame
// index; each seek starts a new generation, and blocks of older ones are dropped unheard.
// Decoding is gapless (the encoder's delay and padding are dropped), as for whole clips.
// A looping stream goes on from the start when it reaches the end, with no gap: its frames
// keep counting up past the length (a position heard is taken modulo `Frames()`).

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace platform {

class AudioStream {
  public:
    static constexpr int kBlockFrames = 4096;
    static constexpr size_t kBlocks = 32;  // about 3 s at 44100 Hz

    explicit AudioStream(std::filesystem::path file);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    enum class State { Opening, Ready, Failed };

    // Worker: opens the file, indexes it and decodes the first blocks. Then Ready or Failed.
    void Open();
    // Worker: decodes while there is room in the ring. Returns true when it decoded anything.
    // `wait`: waits for a worker that is at it rather than leaving the turn to it.
    bool Fill(bool wait = false);
    // Any thread: decoding stops at the next block (the song was released or the game ends).
    void Cancel() { cancelled_.store(true, std::memory_order_release); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // Any thread: whether decoding goes on from the start at the end. Blocks already decoded
    // stay as they are.
    void SetLoop(bool loop) { loop_.store(loop, std::memory_order_release); }
    bool Loops() const { return loop_.load(std::memory_order_acquire); }

    State Status() const { return state_.load(std::memory_order_acquire); }
    // Valid once Ready.
    const std::string& Error() const { return error_; }
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    int64_t Frames() const { return frames_; }
    const std::filesystem::path& File() const { return file_; }
    // Bytes held for decoding: the ring and the decoder.
    size_t MemoryBytes() const;

    // Frame thread: decoding goes on from `frame`; returns the generation whose blocks hold it.
    uint32_t RequestSeek(int64_t frame);
    // The generation the last request started (0 before any).
    uint32_t Generation() const { return latestGeneration_.load(std::memory_order_acquire); }

    // Mixer: the decoded run that holds `frame` in `generation`. Blocks of other generations
    // and blocks wholly before `frame` are dropped. `decodeIfMissing`: a mixer on the frame
    // thread (frame-clocked, faster than real time) decodes what is not there yet itself.
    struct Run {
        const int16_t* samples = nullptr;  // interleaved, from `first`
        int64_t first = 0;
        int frames = 0;  // 0: nothing decoded yet, or the end
        bool ended = false;
    };
    Run Peek(uint32_t generation, int64_t frame, bool decodeIfMissing = false);

  private:
    struct Block {
        std::array<int16_t, static_cast<size_t>(kBlockFrames) * 2> samples{};
        int64_t first = 0;
        int frames = 0;
        uint32_t generation = 0;
    };

    bool DecodeBlock(Block& block);
    void Fail(const std::string& why);

    const std::filesystem::path file_;
    mpg123_handle_struct* decoder_ = nullptr;
    std::string error_;
    int rate_ = 44100;
    int channels_ = 2;
    int64_t frames_ = 0;
    std::atomic<State> state_{State::Opening};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> loop_{false};

    // Worker side.
    std::mutex decoding_;  // one worker at a time
    uint32_t decodingGeneration_ = 0;
    int64_t decodedFrame_ = 0;
    bool decodedAll_ = false;
    std::vector<unsigned char> scratch_;

    // Seek requests from the frame thread.
    std::mutex seekMutex_;
    uint32_t seekGeneration_ = 0;
    int64_t seekFrame_ = 0;
    std::atomic<uint32_t> latestGeneration_{0};

    // The ring: the worker writes, the mixer reads.
    std::unique_ptr<Block[]> blocks_;
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> read_{0};
    std::atomic<int64_t> endFrame_{0};
    std::atomic<uint32_t> endGeneration_{UINT32_MAX};
};

}  // namespace platform
