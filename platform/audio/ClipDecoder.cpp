#include "platform/audio/ClipDecoder.h"

#include <mpg123.h>

#include <vector>

#include "platform/audio/AudioWorkers.h"
#include "platform/audio/Mpg123Setup.h"

namespace platform {

std::shared_ptr<AudioClip> DecodeMp3(const std::filesystem::path& file, std::string* error,
                                     const std::function<bool()>& cancelled) {
    auto clip = std::make_shared<AudioClip>();
    mpg123_handle* mh = OpenMpg123(file, &clip->sampleRate, &clip->channels, error);
    if (!mh) return nullptr;
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        CloseMpg123(mh);
        return nullptr;
    };
    clip->name = file.stem().string();
    off_t length = mpg123_length(mh);
    if (length > 0) clip->samples.reserve(static_cast<size_t>(length) * static_cast<size_t>(clip->channels));

    std::vector<unsigned char> buffer(size_t{64} * 1024);
    for (;;) {
        if (cancelled && cancelled()) return fail("cancelled");
        size_t got = 0;
        const int rc = mpg123_read(mh, buffer.data(), buffer.size(), &got);
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        clip->samples.insert(clip->samples.end(), samples, samples + got / sizeof(int16_t));
        if (rc == MPG123_DONE) break;
        if (rc == MPG123_NEW_FORMAT) continue;
        if (rc != MPG123_OK) return fail("decode error in " + file.string() + ": " + mpg123_strerror(mh));
    }
    CloseMpg123(mh);
    if (clip->samples.empty()) {
        if (error) *error = "no audio in " + file.string();
        return nullptr;
    }
    return clip;
}

std::shared_ptr<DecodeRequest> DecodeMp3Async(const std::filesystem::path& file) {
    auto request = std::make_shared<DecodeRequest>();
    AudioWorkers& workers = SharedAudioWorkers();
    // The job holds the request only weakly: once every asker has let go, it is not decoded.
    std::weak_ptr<DecodeRequest> weak = request;
    workers.Post([weak, file, &workers] {
        auto cancelled = [&] {
            auto r = weak.lock();
            return !r || r->cancelled.load(std::memory_order_acquire) || workers.Stopping();
        };
        if (cancelled()) return;
        std::string error;
        auto clip = DecodeMp3(file, &error, cancelled);
        auto r = weak.lock();
        if (!r || r->cancelled.load(std::memory_order_acquire)) return;
        r->clip = std::move(clip);
        r->error = std::move(error);
        r->done.store(true, std::memory_order_release);
    });
    return request;
}

std::shared_ptr<DecodeRequest> OpenMp3StreamAsync(const std::filesystem::path& file) {
    auto request = std::make_shared<DecodeRequest>();
    AudioWorkers& workers = SharedAudioWorkers();
    std::weak_ptr<DecodeRequest> weak = request;
    workers.Post([weak, file, &workers] {
        if (auto r = weak.lock(); !r || r->cancelled.load(std::memory_order_acquire)) return;
        auto stream = std::make_shared<AudioStream>(file);
        stream->Open();
        auto r = weak.lock();
        if (!r || r->cancelled.load(std::memory_order_acquire)) return;
        if (stream->Status() == AudioStream::State::Ready) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = file.stem().string();
            clip->sampleRate = stream->Rate();
            clip->channels = stream->Channels();
            clip->stream = stream;
            // Watched weakly: the stream stops being filled once its clip is let go.
            workers.Watch(stream);
            r->clip = std::move(clip);
        } else {
            r->error = stream->Error();
        }
        r->done.store(true, std::memory_order_release);
    });
    return request;
}

}  // namespace platform
