#pragma once
// Decoding of an audio file into a clip in the background; the request is polled on the
// frame thread.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

struct DecodeRequest {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    // Valid once done: the clip, or the reason it could not be made.
    std::shared_ptr<AudioClip> clip;
    std::string error;

    bool isDone() const { return done.load(std::memory_order_acquire); }
    // The decoding stops at its next block; the request is never done.
    void Cancel() { cancelled.store(true, std::memory_order_release); }
};

// Decodes an MP3 (gapless: the encoder's delay and padding are dropped) on an audio worker.
std::shared_ptr<DecodeRequest> DecodeMp3Async(const std::filesystem::path& file);
// The same for `seconds` of it from `startShare` of its length (moved back so that the whole
// excerpt fits; a file shorter than the excerpt comes whole): only the excerpt is decoded.
std::shared_ptr<DecodeRequest> DecodeMp3ExcerptAsync(const std::filesystem::path& file, double startShare,
                                                     double seconds);
// Opens an MP3 as a stream on an audio worker: once done, the request's clip plays from the
// stream (about half a MiB held, against 10 MiB a minute decoded whole).
std::shared_ptr<DecodeRequest> OpenMp3StreamAsync(const std::filesystem::path& file);
// Decodes on the calling thread; `cancelled`, when given, is asked between blocks.
std::shared_ptr<AudioClip> DecodeMp3(const std::filesystem::path& file, std::string* error,
                                     const std::function<bool()>& cancelled = nullptr);
std::shared_ptr<AudioClip> DecodeMp3Excerpt(const std::filesystem::path& file, double startShare,
                                            double seconds, std::string* error,
                                            const std::function<bool()>& cancelled = nullptr);

}  // namespace platform
