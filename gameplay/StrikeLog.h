#pragma once
// What each strike and miss of a run said about timing: the block's chart time, the song
// clock and the position the device had really played, in the frame it happened. Nothing is
// measured unless a sink listens (the --strike-log option, tests).

#include <cstdint>
#include <functional>
#include <string>

class BlockBase;

enum class StrikeKind { Strike, Miss };

struct StrikeRecord {
    StrikeKind kind = StrikeKind::Strike;
    double chartMs = 0.0;  // the song time the block stands for (its beat)
    int clockMs = 0;       // the song clock the run went by in that frame
    double heardMs = 0.0;  // the song position by the audio driver's own count of frames played
    uint64_t frame = 0;
};

using StrikeSink = std::function<void(const StrikeRecord&)>;
// One sink at a time; an empty one stops the measuring.
void SetStrikeSink(StrikeSink sink);
bool StrikeSinkSet();
void NoteStrike(StrikeKind kind, const BlockBase& block);

// "kind=strike chart_ms=… clock_ms=… heard_ms=… frame=…"
std::string StrikeLine(const StrikeRecord& record);
