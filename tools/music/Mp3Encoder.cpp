/*
 * Pushes 16-bit stereo through one LAME encoder in chunks, flushes what it still holds, then
 * overwrites the first frame with the finished tag. The order matters: settings before
 * lame_init_params, and the tag only after the flush, when the totals are final.
 */
#include "tools/music/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "tools/music/Score.h"

namespace music {
namespace {

struct LameDeleter {
    void operator()(lame_global_flags* f) const { lame_close(f); }
};

constexpr int kChunkFrames = 8192;

}  // namespace

bool EncodeMp3(const std::vector<int16_t>& stereo, std::vector<unsigned char>& mp3, std::string& error) {
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        error = "cannot start the MP3 encoder";
        return false;
    }
    lame_set_num_channels(lame.get(), 2);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    // Without a fixed output rate LAME may choose a lower one and resample.
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_brate(lame.get(), 160);
    lame_set_quality(lame.get(), 5);
    // The Info frame carries delay and padding: gapless decoders cut exactly the song.
    lame_set_bWriteVbrTag(lame.get(), 1);
    // An automatic ID3 tag would sit at the start of the stream, where the Info frame has to be
    // for the copy at the end.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        error = "the MP3 encoder rejected its settings";
        return false;
    }
    mp3.clear();
    const size_t frames = stereo.size() / 2;
    // LAME's worst case for one call is 1.25 bytes per frame plus 7200, here 17440 bytes.
    std::vector<unsigned char> buffer(kChunkFrames * 5 / 4 + 7200);
    for (size_t at = 0; at < frames; at += kChunkFrames) {
        int n = static_cast<int>(std::min<size_t>(kChunkFrames, frames - at));
        // LAME takes a non-const pointer but does not write through it.
        short* in = const_cast<short*>(stereo.data() + at * 2);
        int bytes =
            lame_encode_buffer_interleaved(lame.get(), in, n, buffer.data(), static_cast<int>(buffer.size()));
        if (bytes < 0) {
            error = "MP3 encoding failed";
            return false;
        }
        // LAME keeps frames back until it can complete an MP3 frame, so zero bytes is a normal
        // result. 20000 input frames go in as 8192, 8192 and 3616.
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    int bytes = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (bytes < 0) {
        error = "MP3 encoding failed at the end";
        return false;
    }
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    // The first frame was written as a placeholder; now that the lengths are known, fill it.
    std::vector<unsigned char> tag(2880);
    size_t tagBytes = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // LAME returns the size it needs when the buffer is too small, so a large result means that
    // nothing was copied.
    if (tagBytes == 0 || tagBytes > tag.size() || tagBytes > mp3.size()) {
        error = "no LAME tag";
        return false;
    }
    std::memcpy(mp3.data(), tag.data(), tagBytes);
    return true;
}

}  // namespace music
