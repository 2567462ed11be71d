#pragma once
// The song player: MP3 files from the content or the data folder, streamed (an audio worker
// decodes a few seconds ahead), played by handle. Its position is the song clock of a run
// (platform/audio/SongClock.h): the song frame being heard, sampled once per frame, with the
// latency correction of the settings, in whole milliseconds, never going back while the song
// plays on.

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class MusicRoot { Content, Data };

using MusicReady = std::function<void(int handle)>;
using MusicFailed = std::function<void(int handle, const std::string& error)>;

// Starts loading `relativePath` under the chosen folder and returns its handle at once. One
// of the callbacks follows on the frame thread, never inside this call. A path that leaves
// its folder is refused through `failed`.
int LoadMusic(const std::string& relativePath, MusicRoot root, MusicReady ready, MusicFailed failed);
// True once ready to play and not released.
bool MusicLoaded(int handle);
// Unknown or released handles are ignored by all of these.
void PlayMusic(int handle);
void PauseMusic(int handle);
// Stops the song and frees it; a load in progress is abandoned (its decoding stops) without
// a callback.
void ReleaseMusic(int handle);
bool MusicPlaying(int handle);
int MusicDurationMs(int handle);
// Within 0 and the duration.
int MusicPositionMs(int handle);
// The song position heard now by the driver's own count of frames played, in ms: no
// smoothing, no latency setting, not sampled per frame. For checking the clock from outside.
double MusicHeardMs(int handle);
// Right −1 takes the left volume.
void SetMusicVolume(int handle, float left, float right = -1.0f);
void SeekMusic(int handle, int ms);
// Releases every song (shutting down).
void ReleaseAllMusic();
// Handles loading or loaded.
size_t MusicHandleCount();
std::vector<int> MusicHandles();
// The mixer voice of a loaded song (0 when none), for measuring.
unsigned MusicVoice(int handle);
// Bytes the song holds for playing (its decoding ring and decoder), for measuring.
size_t MusicMemoryBytes(int handle);
// The latency correction taken off every song's position (the setting audio_offset_ms).
void SetMusicOffsetMs(int ms);
int MusicOffsetMs();

// Delivers finished loads; runs every frame before the game's tick.
void PollMusicLoads();

}  // namespace platform
