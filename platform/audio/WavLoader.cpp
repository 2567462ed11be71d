/*
 * Reads a whole WAV file into memory, walks its chunks for the format and the sample data, and
 * converts the samples to 16 bits. The chunk walk only gathers values; they are checked together
 * afterwards, so the two chunks may come in either order. Failures return null and fill `error`
 * when it is given.
 */
#include "platform/audio/WavLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte because WAV numbers are little-endian and may lie at any address.
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One sample of the file's own encoding as 16 bits.
int16_t Sample(const unsigned char* p, uint16_t format, int bits) {
    if (format == kFormatFloat) {
        float f = 0.0f;
        std::memcpy(&f, p, sizeof f);
        // Clamping would let NaN through, and rounding NaN gives no defined result.
        if (!std::isfinite(f)) f = 0.0f;
        return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            return static_cast<int16_t>((p[0] - 128) << 8);
        case 16:
            return static_cast<int16_t>(U16(p));
        case 24:
            // Keeps the upper two of three bytes: 0x123456, stored as 56 34 12, becomes 0x1234.
            return static_cast<int16_t>(U16(p + 1));
        default:  // 32
            return static_cast<int16_t>(U16(p + 2));
    }
}

}  // namespace

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open " + file.string());
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file " + file.string());

    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataBytes = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const size_t size = U32(chunk + 4);
        // The claimed size may run past the end of the file, so reads are bounded by what is
        // there.
        const size_t body = std::min(size, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The extensible form keeps its real format code in the first two bytes of the
            // sub-format field, 24 bytes into the chunk body, hence at least 26 bytes.
            if (format == kFormatExtensible && body >= 26) format = U16(chunk + 8 + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataBytes = body;  // a truncated file keeps what it has
        }
        // Chunks are padded to an even length: a size of 5 moves on by 14 with the header.
        at += 8 + size + (size & 1);
    }
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == kFormatFloat && bits == 32;
    // A file without a usable format chunk also ends here, as `format` is still 0.
    if (!pcm && !floats) return fail("unsupported WAV format in " + file.string());
    if (channels == 0 || rate == 0 || rate > 384000)
        return fail("unsupported WAV format in " + file.string());
    if (!data) return fail("no audio in " + file.string());

    const size_t sampleBytes = bits / 8u;
    const size_t frameBytes = sampleBytes * channels;
    // An incomplete last frame is dropped: 100 bytes of 24-bit stereo, 6 bytes a frame, give 16
    // frames. The checks above keep the divisor from being zero.
    const size_t frames = dataBytes / frameBytes;
    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->sampleRate = static_cast<int>(rate);
    // More than two channels keep the front pair.
    clip->channels = std::min<int>(channels, 2);
    clip->samples.resize(frames * static_cast<size_t>(clip->channels));
    for (size_t f = 0; f < frames; ++f) {
        // Steps by the file's full channel count, even when only two channels are copied.
        const unsigned char* frame = data + f * frameBytes;
        for (int c = 0; c < clip->channels; ++c)
            clip->samples[f * static_cast<size_t>(clip->channels) + static_cast<size_t>(c)] =
                Sample(frame + static_cast<size_t>(c) * sampleBytes, format, bits);
    }
    if (clip->Empty()) return fail("no audio in " + file.string());
    return clip;
}

}  // namespace platform
