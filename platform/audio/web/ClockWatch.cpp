#include "platform/audio/web/ClockWatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/MusicPlayer.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// The first buffers of a song are not yet steady on any output (as on the desktop).
constexpr double kSettleMs = 100.0;

struct Watched {
    std::vector<double> errors;  // clock minus played, ms
    double lastHeardMs = 0.0;
};

std::map<int, Watched>& Songs() {
    static std::map<int, Watched> songs;
    return songs;
}

void Report(int handle, Watched& w) {
    if (w.errors.empty()) return;
    std::vector<double> size(w.errors.size());
    std::transform(w.errors.begin(), w.errors.end(), size.begin(), [](double e) { return std::abs(e); });
    std::sort(size.begin(), size.end());
    const auto [low, high] = std::minmax_element(w.errors.begin(), w.errors.end());
    Logf(
        LogLevel::Info, "audio",
        "song {} clock against the played audio over {} frames ({:.1f} s): median {:.2f} ms, 95th {:.2f} ms, "
        "worst {:.2f} ms ({:+.2f} to {:+.2f}), at the end {:+.2f} ms",
        handle, size.size(), w.lastHeardMs / 1000.0, size[size.size() / 2], size[size.size() * 95 / 100],
        size.back(), *low, *high, w.errors.back());
}

void Watch() {
    auto& songs = Songs();
    for (int handle : MusicHandles()) {
        if (!MusicPlaying(handle)) continue;
        // The clock first: it is sampled once a frame, and the played position is taken now.
        const double clock = MusicPositionMs(handle);
        const double heard = MusicHeardMs(handle);
        if (heard < kSettleMs) continue;
        Watched& w = songs[handle];
        w.errors.push_back(clock - heard);
        w.lastHeardMs = heard;
    }
    for (auto it = songs.begin(); it != songs.end();) {
        if (MusicPlaying(it->first)) {
            ++it;
            continue;
        }
        Report(it->first, it->second);
        it = songs.erase(it);
    }
}

}  // namespace

void ReportSongClocks() {
    for (auto& [handle, watched] : Songs()) Report(handle, watched);
    Songs().clear();
}

void WatchSongClocks() {
    static bool started = false;
    if (started) return;
    started = true;
    // After the song loads of the frame are delivered, before the game reads the clock.
    AddFrameHook(FramePhase::Background, Watch, 100);
}

}  // namespace platform
