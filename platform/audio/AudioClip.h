#pragma once
// Audio to play: decoded and held in memory (interleaved 16-bit samples), or, for long
// music, a stream that decodes it from its file a few seconds ahead (no samples held).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioStream.h"

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 2;
    std::vector<int16_t> samples;         // interleaved
    std::shared_ptr<AudioStream> stream;  // played from instead of `samples` when set

    size_t Frames() const {
        if (stream) return static_cast<size_t>(stream->Frames());
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
    bool Empty() const { return samples.empty() && !stream; }
};

}  // namespace platform
