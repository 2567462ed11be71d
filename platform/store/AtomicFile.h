#pragma once
// Crash-safe replacement of a file: the bytes go to a temporary file beside it, which is
// flushed to the disk and renamed over the old file, and then the folder is flushed so the
// rename itself survives a power loss. A crash at any point leaves the old file or the new.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Replaces `file` with `bytes` (through "<file>.tmp"), creating its folder if needed. False,
// with a message naming the file, when any step fails; the old file is then untouched.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// Finishes a temporary file the caller has written through `temp`: flush, sync, close (in
// every case), rename over `target` and sync the folder. On failure the temporary file is
// removed and `target` is untouched.
bool CommitTempFile(std::FILE* temp, const std::filesystem::path& tempPath,
                    const std::filesystem::path& target, std::string* error);

}  // namespace platform
