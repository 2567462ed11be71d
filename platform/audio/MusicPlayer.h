#pragma once
// The song player: MP3 files from the content or the data folder, decoded off the frame
// thread, played by handle. Its position is the song clock of a run: the song frame being
// heard, in whole milliseconds, never going back while the song plays on.

#include <functional>
#include <string>

namespace platform {

enum class MusicRoot { Content, Data };

using MusicReady = std::function<void(int handle)>;
using MusicFailed = std::function<void(int handle, const std::string& error)>;

// Starts loading `relativePath` under the chosen folder and returns its handle at once. One
// of the callbacks follows on the frame thread, never inside this call. A path that leaves
// its folder is refused through `failed`.
int LoadMusic(const std::string& relativePath, MusicRoot root, MusicReady ready, MusicFailed failed);
// True once decoded and not released.
bool MusicLoaded(int handle);
// Unknown or released handles are ignored by all of these.
void PlayMusic(int handle);
void PauseMusic(int handle);
// Stops the song and frees it; a load in progress is abandoned without a callback.
void ReleaseMusic(int handle);
bool MusicPlaying(int handle);
int MusicDurationMs(int handle);
int MusicPositionMs(int handle);
// Right −1 takes the left volume.
void SetMusicVolume(int handle, float left, float right = -1.0f);
void SeekMusic(int handle, int ms);
// Releases every song (shutting down).
void ReleaseAllMusic();
// Handles loading or loaded.
size_t MusicHandleCount();
// The mixer voice of a loaded song (0 when none), for measuring.
unsigned MusicVoice(int handle);

// Delivers finished loads; runs every frame before the game's tick.
void PollMusicLoads();

}  // namespace platform
