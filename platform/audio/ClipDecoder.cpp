#include "platform/audio/ClipDecoder.h"

#include <mpg123.h>

#include <mutex>
#include <thread>

namespace platform {
namespace {

void InitMpg123() {
    static std::once_flag once;
    std::call_once(once, [] {
#if MPG123_API_VERSION < 46
        mpg123_init();
#endif
    });
}

}  // namespace

std::shared_ptr<AudioClip> DecodeMp3(const std::filesystem::path& file, std::string* error) {
    InitMpg123();
    int rc = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &rc);
    if (!mh) {
        if (error) *error = "mpg123: cannot create a decoder";
        return nullptr;
    }
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(mh);
    for (long rate : {44100L, 48000L, 32000L, 22050L, 24000L, 16000L, 11025L, 8000L}) {
        mpg123_format(mh, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        mpg123_close(mh);
        mpg123_delete(mh);
        return nullptr;
    };
    if (mpg123_open(mh, file.c_str()) != MPG123_OK) return fail("cannot open " + file.string());
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || channels <= 0) {
        return fail("not MPEG audio: " + file.string());
    }
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);

    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->sampleRate = static_cast<int>(rate);
    clip->channels = channels;
    off_t length = mpg123_length(mh);
    if (length > 0) clip->samples.reserve(static_cast<size_t>(length) * static_cast<size_t>(channels));

    std::vector<unsigned char> buffer(size_t{64} * 1024);
    for (;;) {
        size_t got = 0;
        rc = mpg123_read(mh, buffer.data(), buffer.size(), &got);
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        clip->samples.insert(clip->samples.end(), samples, samples + got / sizeof(int16_t));
        if (rc == MPG123_DONE) break;
        if (rc == MPG123_NEW_FORMAT) continue;
        if (rc != MPG123_OK) return fail("decode error in " + file.string() + ": " + mpg123_strerror(mh));
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    if (clip->samples.empty()) {
        if (error) *error = "no audio in " + file.string();
        return nullptr;
    }
    return clip;
}

std::shared_ptr<DecodeRequest> DecodeMp3Async(const std::filesystem::path& file) {
    auto request = std::make_shared<DecodeRequest>();
    std::thread([request, file] {
        std::string error;
        request->clip = DecodeMp3(file, &error);
        request->error = std::move(error);
        request->done.store(true, std::memory_order_release);
    }).detach();
    return request;
}

}  // namespace platform
