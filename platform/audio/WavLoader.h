#pragma once
// WAV files into clips (16-bit samples, the file's own rate and up to two channels).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string* error);

}  // namespace platform
