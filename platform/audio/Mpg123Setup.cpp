/*
 * Opens an MPEG audio file through libmpg123 for signed 16-bit output in mono or stereo, and
 * closes it again. The library is set up on first use; a failed open releases its handle and
 * returns null.
 */
#include "platform/audio/Mpg123Setup.h"

#include <mpg123.h>

#include <mutex>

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

// The caller owns the handle and gives it back to CloseMpg123. rate and channels must not be null
// and are written only on success; error may be null.
mpg123_handle_struct* OpenMpg123(const std::filesystem::path& file, int* rate, int* channels,
                                 std::string* error) {
    InitMpg123();
    int rc = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &rc);
    if (!mh) {
        if (error) *error = "mpg123: cannot create a decoder";
        return nullptr;
    }
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(mh);
    for (long r : {44100L, 48000L, 32000L, 22050L, 24000L, 16000L, 11025L, 8000L}) {
        mpg123_format(mh, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    auto fail = [&](const std::string& why) -> mpg123_handle* {
        if (error) *error = why;
        CloseMpg123(mh);
        return nullptr;
    };
    if (mpg123_open(mh, file.c_str()) != MPG123_OK) return fail("cannot open " + file.string());
    long r = 0;
    int ch = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &r, &ch, &encoding) != MPG123_OK || ch <= 0 || ch > 2) {
        return fail("not MPEG audio: " + file.string());
    }
    // Leaves only the detected format allowed, so the rate and channels reported here stay true
    // while decoding.
    mpg123_format_none(mh);
    mpg123_format(mh, r, ch, MPG123_ENC_SIGNED_16);
    *rate = static_cast<int>(r);
    *channels = ch;
    return mh;
}

void CloseMpg123(mpg123_handle_struct* decoder) {
    if (!decoder) return;
    mpg123_close(decoder);
    mpg123_delete(decoder);
}

}  // namespace platform
