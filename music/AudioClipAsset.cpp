/*
 * Finds a WAV file by resource path and decodes it for the asset loader, returning null both when
 * no file is found and when decoding fails.
 */
#include "music/AudioClipAsset.h"

#include "platform/assets/Resources.h"
#include "platform/audio/WavLoader.h"
#include "platform/core/Log.h"

std::shared_ptr<platform::AudioClip> AssetLoader<platform::AudioClip>::Load(const std::string& resourcePath) {
    auto file = platform::FindResource(resourcePath, {".wav"});
    if (!file) return nullptr;  // the loader logs the missing path
    std::string error;
    auto clip = platform::LoadWav(*file, &error);
    if (!clip)
        platform::Logf(platform::LogLevel::Error, "audio", "unreadable clip {}: {}", resourcePath, error);
    return clip;
}
