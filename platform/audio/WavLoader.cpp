#include "platform/audio/WavLoader.h"

#include <SDL.h>

#include <cstring>

namespace platform {

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return fail("cannot open " + file.string());
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
        return fail("not a WAV file " + file.string() + ": " + SDL_GetError());
    const Uint8 channels = spec.channels > 2 ? 2 : spec.channels;
    SDL_AudioCVT cvt{};
    int built =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, channels, spec.freq);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        return fail("unsupported WAV format in " + file.string() + ": " + SDL_GetError());
    }
    std::vector<Uint8> data(static_cast<size_t>(length) *
                            static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(data.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t bytes = length;
    if (built == 1) {
        cvt.buf = data.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0)
            return fail("cannot convert " + file.string() + ": " + SDL_GetError());
        bytes = static_cast<size_t>(cvt.len_cvt);
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->sampleRate = spec.freq;
    clip->channels = channels;
    clip->samples.resize(bytes / sizeof(int16_t));
    std::memcpy(clip->samples.data(), data.data(), clip->samples.size() * sizeof(int16_t));
    if (clip->Empty()) return fail("no audio in " + file.string());
    return clip;
}

}  // namespace platform
