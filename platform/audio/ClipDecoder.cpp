/*
 * Turns an MP3 into a clip: decoded into memory whole or as an excerpt, or opened as a stream that
 * the workers keep filled. The decoding functions open a handle and pass it to a shared read loop,
 * which closes it on success and failure alike. The async functions post a job that holds its
 * request weakly, writes the clip or the error into it and sets `done` last with a release store,
 * so a poller that sees `done` through an acquire load can read both.
 */
#include "platform/audio/ClipDecoder.h"

#include <mpg123.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioWorkers.h"
#include "platform/audio/Mpg123Setup.h"

namespace platform {

namespace {

// Decodes from where the decoder stands, `maxFrames` at most (0: to the end).
std::shared_ptr<AudioClip> DecodeOpened(mpg123_handle* mh, std::shared_ptr<AudioClip> clip,
                                        const std::filesystem::path& file, size_t maxFrames,
                                        std::string* error, const std::function<bool()>& cancelled) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        // The caller built `why` from the handle's last error before this runs, so the handle can
        // be closed now.
        CloseMpg123(mh);
        return nullptr;
    };
    // Counting at least one channel keeps a nonzero `maxFrames` from becoming a limit of 0, which
    // means no limit.
    const auto channels = static_cast<size_t>(std::max(clip->channels, 1));
    const size_t maxSamples = maxFrames * channels;
    std::vector<unsigned char> buffer(size_t{64} * 1024);
    for (;;) {
        if (cancelled && cancelled()) return fail("cancelled");
        size_t got = 0;
        const int rc = mpg123_read(mh, buffer.data(), buffer.size(), &got);
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        size_t n = got / sizeof(int16_t);
        // Cuts the last block to the limit: 1000 stereo frames are 2000 samples, so of a full
        // buffer's 32768 the first 2000 stay. The subtraction cannot wrap, because the loop ends
        // as soon as the limit is reached.
        if (maxSamples > 0) n = std::min(n, maxSamples - clip->samples.size());
        // Samples are stored before `rc` is looked at, since the read that reports the end can
        // still deliver data.
        clip->samples.insert(clip->samples.end(), samples, samples + n);
        if (maxSamples > 0 && clip->samples.size() >= maxSamples) break;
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

}  // namespace

std::shared_ptr<AudioClip> DecodeMp3(const std::filesystem::path& file, std::string* error,
                                     const std::function<bool()>& cancelled) {
    auto clip = std::make_shared<AudioClip>();
    mpg123_handle* mh = OpenMpg123(file, &clip->sampleRate, &clip->channels, error);
    if (!mh) return nullptr;
    clip->name = file.stem().string();
    off_t length = mpg123_length(mh);
    // A negative length means it is not known. The reserve just saves regrowing; the vector still
    // takes whatever comes.
    if (length > 0) clip->samples.reserve(static_cast<size_t>(length) * static_cast<size_t>(clip->channels));
    return DecodeOpened(mh, std::move(clip), file, 0, error, cancelled);
}

std::shared_ptr<AudioClip> DecodeMp3Excerpt(const std::filesystem::path& file, double startShare,
                                            double seconds, std::string* error,
                                            const std::function<bool()>& cancelled) {
    auto clip = std::make_shared<AudioClip>();
    mpg123_handle* mh = OpenMpg123(file, &clip->sampleRate, &clip->channels, error);
    if (!mh) return nullptr;
    clip->name = file.stem().string();
    // The index gives the exact length and a seek that lands on the sample.
    if (mpg123_scan(mh) != MPG123_OK) {
        if (error) *error = "cannot index " + file.string();
        CloseMpg123(mh);
        return nullptr;
    }
    const off_t length = std::max<off_t>(mpg123_length(mh), 0);
    const auto want = static_cast<off_t>(std::max(seconds, 0.0) * clip->sampleRate);
    // A song shorter than the excerpt plays whole.
    off_t first = 0;
    // Of 1000000 frames with a share of 0.9 and 441000 wanted, 900000 is moved back to 559000 so
    // that the excerpt ends with the song.
    if (length >= want)
        first = std::min(static_cast<off_t>(static_cast<double>(length) * startShare), length - want);
    if (first > 0 && mpg123_seek(mh, first, SEEK_SET) < 0) {
        if (error) *error = "cannot seek in " + file.string();
        CloseMpg123(mh);
        return nullptr;
    }
    clip->samples.reserve(static_cast<size_t>(std::min(want, length)) * static_cast<size_t>(clip->channels));
    // An excerpt of 0 frames asks for 1, because 0 would decode to the end.
    return DecodeOpened(mh, std::move(clip), file, static_cast<size_t>(std::max<off_t>(want, 1)), error,
                        cancelled);
}

std::shared_ptr<DecodeRequest> DecodeMp3Async(const std::filesystem::path& file) {
    // Negative seconds tell the job to decode the whole file; the share is then unused.
    return DecodeMp3ExcerptAsync(file, 0.0, -1.0);
}

std::shared_ptr<DecodeRequest> DecodeMp3ExcerptAsync(const std::filesystem::path& file, double startShare,
                                                     double seconds) {
    auto request = std::make_shared<DecodeRequest>();
    AudioWorkers& workers = SharedAudioWorkers();
    // The job holds the request only weakly: once every asker has let go, it is not decoded.
    std::weak_ptr<DecodeRequest> weak = request;
    workers.Post([weak, file, startShare, seconds, &workers] {
        // Locks the request just for the test, so that the job does not keep it alive between
        // blocks.
        auto cancelled = [&] {
            auto r = weak.lock();
            return !r || r->cancelled.load(std::memory_order_acquire) || workers.Stopping();
        };
        if (cancelled()) return;
        std::string error;
        auto clip = seconds < 0.0 ? DecodeMp3(file, &error, cancelled)
                                  : DecodeMp3Excerpt(file, startShare, seconds, &error, cancelled);
        auto r = weak.lock();
        // A stopping pool is not tested here: a decode it cut short is still marked done, with the
        // error "cancelled".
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
        // `r` goes out of scope with this test, so the request can be let go while the stream
        // opens.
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
