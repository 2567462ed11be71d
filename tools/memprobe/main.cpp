// Runs the game (windowed by default) for a number of frames with a streamed song playing
// through the real mixer and SDL output, then prints its peak memory: the heap of the game
// apart from the graphics driver's and the window system's (see HeapCounter.h), the heap as
// a whole (mallinfo2), and the process's peak resident size, which also holds the mapped
// code of every library and the driver's mapped buffers.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" cadence-memprobe [--headless] [--frames N] [--song mp3/2253.mp3]

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "HeapCounter.h"
#include "app/App.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"

namespace {

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

double Mib(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    options.frames = 900;
    std::string song = "mp3/2253.mp3";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoll(argv[++i]);
        } else if (arg == "--song" && i + 1 < argc) {
            song = argv[++i];
        } else {
            std::fprintf(stderr, "usage: cadence-memprobe [--headless] [--frames N] [--song PATH]\n");
            return 2;
        }
    }
    // A real device thread without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char dataDir[] = "/tmp/cadence-memprobe-XXXXXX";
    if (!mkdtemp(dataDir)) return 1;
    options.dataDir = dataDir;

    int handle = 0;
    int positionMs = 0;
    size_t songBytes = 0;
    size_t mallocPeak = 0;
    bool failed = false;
    platform::AddFrameHook(platform::FramePhase::Late, [&] {
        const uint64_t frame = platform::FrameCount();
        if (frame == 60) {
            handle = platform::LoadMusic(
                song, platform::MusicRoot::Content, [](int h) { platform::PlayMusic(h); },
                [&](int, const std::string& error) {
                    std::fprintf(stderr, "memprobe: %s\n", error.c_str());
                    failed = true;
                });
        }
        if (frame % 30 == 0) {
            const struct mallinfo2 m = mallinfo2();
            mallocPeak = std::max(mallocPeak, m.uordblks + m.hblkhd);
            if (handle) {
                positionMs = platform::MusicPositionMs(handle);
                songBytes = std::max(songBytes, platform::MusicMemoryBytes(handle));
            }
        }
    });
    const int code = app::RunApp(options);
    const memprobe::HeapFigures heap = memprobe::Heap();
    std::printf("mode %s, output %s, %lld frames, song %s at %d ms\n",
                options.headless ? "headless" : "windowed",
                options.headless ? "frame-clocked" : "sdl (dummy)", static_cast<long long>(options.frames),
                song.c_str(), positionMs);
    std::printf("game heap, peak                  %8.1f MiB\n", Mib(heap.gamePeakBytes));
    std::printf("driver and window system, peak   %8.1f MiB\n", Mib(heap.otherPeakBytes));
    std::printf("the song's stream                %8.2f MiB\n", Mib(songBytes));
    std::printf("whole heap (mallinfo2), peak     %8.1f MiB\n", Mib(mallocPeak));
    std::printf("peak resident size (VmHWM)       %8.1f MiB\n",
                static_cast<double>(StatusKb("VmHWM")) / 1024.0);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return failed ? 1 : code;
}
