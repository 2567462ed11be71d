/*
 * Runs a whole MP3 held in memory through an mpg123 feed handle and collects the samples in one
 * vector. The output format is fixed before the feed is opened, and the data goes in with a single
 * call before the read loop drains it.
 */
#include "tools/music/Mp3Decoder.h"

#include <mpg123.h>

#include <memory>

namespace music {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

}  // namespace

bool DecodeMp3Bytes(const std::vector<unsigned char>& mp3, std::vector<float>& stereo, std::string& error) {
    int err = 0;
    std::unique_ptr<mpg123_handle, HandleDeleter> h(mpg123_new(nullptr, &err));
    if (!h) {
        error = "cannot start the MP3 decoder";
        return false;
    }
    mpg123_param(h.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clears every output format first, so that the one set next is the only one the decoder may
    // deliver.
    mpg123_format_none(h.get());
    if (mpg123_format(h.get(), 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK ||
        mpg123_open_feed(h.get()) != MPG123_OK || mpg123_feed(h.get(), mp3.data(), mp3.size()) != MPG123_OK) {
        error = "the MP3 decoder refused the stream";
        return false;
    }
    stereo.clear();
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        size_t done = 0;
        const int rc = mpg123_read(h.get(), buffer.data(), buffer.size(), &done);
        const auto* f = reinterpret_cast<const float*>(buffer.data());
        stereo.insert(stereo.end(), f, f + done / sizeof(float));
        // All input was fed at once, so a request for more means the end. The samples of this last
        // read are already appended.
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) return !stereo.empty();
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            error = "the MP3 does not decode";
            return false;
        }
    }
}

}  // namespace music
