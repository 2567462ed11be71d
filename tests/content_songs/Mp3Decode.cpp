/*
 * Decodes MP3 files to float samples through libmpg123. Both entry points open the file with the
 * same helper, which fixes the output format and scans the stream; one then asks for the length,
 * the other reads blocks until the decoder reports the end. Each call owns its decoder handle,
 * freed on every return path.
 */
#include "tests/content_songs/Mp3Decode.h"

#include <mpg123.h>

#include <memory>

namespace content_test {
namespace {

struct Handle {
    mpg123_handle* mh = nullptr;
    ~Handle() {
        if (mh != nullptr) {
            mpg123_close(mh);
            mpg123_delete(mh);
        }
    }
};

bool Open(Handle& h, const std::string& path) {
    int err = 0;
    h.mh = mpg123_new(nullptr, &err);
    if (h.mh == nullptr)
        return false;
    mpg123_param(h.mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clears the accepted formats so that the one set next is the only output, which the float
    // cast in DecodeMp3 relies on.
    mpg123_format_none(h.mh);
    if (mpg123_format(h.mh, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
        return false;
    if (mpg123_open(h.mh, path.c_str()) != MPG123_OK)
        return false;
    return mpg123_scan(h.mh) == MPG123_OK;
}

}  // namespace

int64_t Mp3Frames(const std::string& path) {
    Handle h;
    if (!Open(h, path))
        return -1;
    off_t length = mpg123_length(h.mh);
    return length == MPG123_ERR ? -1 : static_cast<int64_t>(length);
}

bool DecodeMp3(const std::string& path, std::vector<float>& stereo) {
    Handle h;
    if (!Open(h, path))
        return false;
    stereo.clear();
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        size_t done = 0;
        int rc = mpg123_read(h.mh, buffer.data(), buffer.size(), &done);
        const float* f = reinterpret_cast<const float*>(buffer.data());
        stereo.insert(stereo.end(), f, f + done / sizeof(float));
        // Tested after the append, because the last read can deliver samples together with the end
        // mark.
        if (rc == MPG123_DONE)
            return true;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
            return false;
    }
}

}  // namespace content_test
