#pragma once
// One way to open an MP3 with libmpg123 for the whole-clip decoder and the streamed songs:
// gapless, quiet, 16-bit samples at the file's own rate and channel count.

#include <filesystem>
#include <string>

struct mpg123_handle_struct;

namespace platform {

// The open decoder, or null with the reason.
mpg123_handle_struct* OpenMpg123(const std::filesystem::path& file, int* rate, int* channels,
                                 std::string* error);
// Closes and frees what OpenMpg123 gave.
void CloseMpg123(mpg123_handle_struct* decoder);

}  // namespace platform
