/*
 * Builds a timing record for each strike or miss and hands it to one process-wide callback, with a
 * formatter that turns such a record into a text line.
 */
#include "gameplay/StrikeLog.h"

#include <fmt/format.h>

#include "gameplay/BlockBase.h"
#include "music/NativeAudioMgr.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Clock.h"

namespace {

// Function-local, so the callback exists from its first use, whatever the order of static
// initialization.
StrikeSink& Sink() {
    static StrikeSink sink;
    return sink;
}

}  // namespace

void SetStrikeSink(StrikeSink sink) { Sink() = std::move(sink); }

bool StrikeSinkSet() { return static_cast<bool>(Sink()); }

void NoteStrike(StrikeKind kind, const BlockBase& block) {
    const StrikeSink& sink = Sink();
    // Leaves before the audio manager or any clock is touched.
    if (!sink) return;
    const NativeAudioMgr* audio = NativeAudioMgr::Instance();
    StrikeRecord r;
    r.kind = kind;
    // Seconds to milliseconds, widened before multiplying: 1.5 becomes 1500.0.
    r.chartMs = static_cast<double>(block.beatSeconds) * 1000.0;
    r.clockMs = audio->getCurrentPosition();
    r.heardMs = platform::MusicHeardMs(audio->MusicID());
    r.frame = platform::FrameCount();
    sink(r);
}

std::string StrikeLine(const StrikeRecord& r) {
    return fmt::format("kind={} chart_ms={:.1f} clock_ms={} heard_ms={:.1f} frame={}",
                       r.kind == StrikeKind::Strike ? "strike" : "miss", r.chartMs, r.clockMs, r.heardMs,
                       r.frame);
}
