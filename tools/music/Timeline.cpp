/*
 * Turns a parsed score into timed notes and chart blocks, and those blocks into the chart's entry
 * string. BuildTimeline walks the form section by section on the straight grid, lays out lines and
 * chart tokens, and only then applies swing, sorts, trims taps and checks the result. ChartMain
 * relies on those checks, so it should run only after BuildTimeline has returned true; on failure
 * the timeline stays partly processed.
 */
#include "tools/music/Timeline.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace music {
namespace {

// Returns a reference into the score, which must outlive its use. The fallback needs at least one
// part, since front() on an empty vector is undefined.
const PartDef& PartOf(const Score& score, const std::string& name) {
    for (const auto& p : score.parts) {
        if (p.name == name) return p;
    }
    return score.parts.front();  // the parser guarantees the part exists
}

const Section& SectionOf(const Score& score, const std::string& name) {
    for (const auto& s : score.sections) {
        if (s.name == name) return s;
    }
    return score.sections.front();
}

// One trailing mark applies to the whole stack: with base 90, "C4+E4!" gives velocity 115 and
// "C4+E4'" gives 60. The lower limit is 1 because MIDI reads a note-on of velocity 0 as a
// note-off.
void VelocityOf(const std::string& token, int base, int& velocity, std::string& stack) {
    stack = token;
    velocity = base;
    if (!stack.empty() && stack.back() == '!') {
        velocity = std::min(127, base + 25);
        stack.pop_back();
    } else if (!stack.empty() && stack.back() == '\'') {
        velocity = std::max(1, base - 30);
        stack.pop_back();
    }
}

// Tokens repeat until the section is full: a 128-unit bar at step 16 has 8 steps, so a four-token
// line plays twice. The step must not be zero.
void LayOutLine(const Score& score, const Line& line, int64_t origin, int64_t length,
                std::vector<NoteEvent>& out) {
    const PartDef& part = PartOf(score, line.part);
    const int64_t steps = length / line.step;
    // Without tokens the modulo below would divide by zero.
    if (line.tokens.empty()) return;
    if (!line.drum.empty()) {
        const int key = DrumKey(line.drum);
        for (int64_t k = 0; k < steps; ++k) {
            const std::string& t = line.tokens[k % line.tokens.size()];
            if (t == ".") continue;
            int v = part.velocity;
            if (t == "X") v = std::min(127, v + 25);
            if (t == "o") v = std::max(1, v - 40);
            int64_t s = origin + k * line.step;
            out.push_back({s, s + line.step, part.channel, key, v});
        }
        return;
    }
    // Indexes stay valid when out grows, where pointers or references to its elements might not.
    std::vector<size_t> open;  // indexes into out of the sounding notes
    auto closeAt = [&](int64_t when) {
        for (size_t i : open) out[i].end = when;
        open.clear();
    };
    for (int64_t k = 0; k < steps; ++k) {
        const std::string& t = line.tokens[k % line.tokens.size()];
        int64_t s = origin + k * line.step;
        // A hold leaves the open notes sounding; after a rest nothing is open, so it stays silent.
        if (t == "-") continue;
        closeAt(s);
        if (t == ".") continue;
        int velocity = 0;
        std::string stack;
        VelocityOf(t, part.velocity, velocity, stack);
        std::istringstream notes(stack);
        std::string n;
        while (std::getline(notes, n, '+')) {
            int key = std::clamp(NoteKey(n) + 12 * part.octaveShift, 0, 127);
            open.push_back(out.size());
            // The end is a placeholder equal to the start until closeAt sets it at the next onset
            // or rest, or at the section's end.
            out.push_back({s, s, part.channel, key, velocity});
        }
    }
    closeAt(origin + length);
}

// Moves a straight position to where a swung beat plays it: the beat's first half is
// stretched to the swing point and the second half squeezed after it.
int64_t Swung(int64_t units, int swing) {
    if (swing == 16) return units;
    const int64_t beat = units / kUnitsPerBeat * kUnitsPerBeat;
    const int64_t in = units - beat;
    const int64_t half = kUnitsPerBeat / 2;
    // Adding half the divisor rounds to the nearest unit. At swing 21, unit 8 moves to 11, 16 to
    // 21 and 24 to 27.
    if (in <= half) return beat + (in * swing * 2 + half) / (half * 2);
    return beat + swing + ((in - half) * (kUnitsPerBeat - swing) * 2 + half) / (half * 2);
}

}  // namespace

// At 120 bpm one unit is 689.0625 samples, so the result is left unrounded.
double UnitsToSamples(const Score& score, double units) {
    return units * kSampleRate * 60.0 / (score.bpm * kUnitsPerBeat);
}

bool BuildTimeline(const Score& score, Timeline& timeline, std::string& error) {
    timeline = Timeline{};
    int64_t origin = 0;
    for (const auto& name : score.form) {
        const Section& section = SectionOf(score, name);
        const int64_t length = int64_t{section.bars} * score.beatsPerBar * kUnitsPerBeat;
        for (const auto& line : section.lines) {
            LayOutLine(score, line, origin, length, timeline.notes);
        }
        if (!section.chart.empty()) {
            const int step = section.chartStep;
            const int64_t steps = length / step;
            for (int64_t k = 0; k < steps; ++k) {
                const std::string& t = section.chart[k % section.chart.size()];
                if (t == ".") continue;
                if (t == "-") {
                    // A hold extends the block before it, when there is one.
                    if (!timeline.blocks.empty()) {
                        ChartBlock& prev = timeline.blocks.back();
                        // Only a block ending exactly here grows, so a hold after a rest does
                        // nothing. The block may come from the previous section, whereas notes are
                        // closed at each section's end.
                        if (prev.start + prev.length == origin + k * step) {
                            prev.length += step;
                            prev.held = true;
                        }
                    }
                    continue;
                }
                ChartBlock b;
                b.start = origin + k * step;
                b.effect = t[0];
                b.length = step;
                timeline.blocks.push_back(b);
            }
        }
        origin += length;
    }
    timeline.totalUnits = origin;
    // Swing waits until now because holds are matched on the straight grid. Start and end move
    // separately, so an offbeat tap from 16 to 32 becomes 21 to 32, length 11.
    if (score.swingUnits != 16) {
        for (auto& n : timeline.notes) {
            n.start = Swung(n.start, score.swingUnits);
            n.end = Swung(n.end, score.swingUnits);
        }
        for (auto& b : timeline.blocks) {
            const int64_t end = Swung(b.start + b.length, score.swingUnits);
            b.start = Swung(b.start, score.swingUnits);
            b.length = end - b.start;
        }
    }
    std::stable_sort(timeline.notes.begin(), timeline.notes.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    // Drop notes that ended before they began (a rest right after the onset).
    std::erase_if(timeline.notes, [](const NoteEvent& n) { return n.end <= n.start; });

    // A tap lasts an eighth, or less when the next block comes sooner: longer would hold.
    for (size_t i = 0; i < timeline.blocks.size(); ++i) {
        ChartBlock& b = timeline.blocks[i];
        if (b.held) continue;
        const int64_t next =
            i + 1 < timeline.blocks.size() ? timeline.blocks[i + 1].start : timeline.totalUnits;
        // This also cuts taps stretched by swing: one from 0 to 16 now ends at 21 and would
        // otherwise count as held.
        b.length = std::min<int64_t>(16, next - b.start);
    }
    std::set<int64_t> onsets;
    for (const auto& n : timeline.notes) onsets.insert(n.start);
    for (const auto& b : timeline.blocks) {
        if (!onsets.count(b.start)) {
            error = "block at unit " + std::to_string(b.start) + " has no note";
            return false;
        }
    }
    // ChartMain puts its end mark one beat before the end: with 512 units in total, the last block
    // must end by 480.
    if (!timeline.blocks.empty()) {
        const auto& last = timeline.blocks.back();
        if (last.start + last.length > timeline.totalUnits - kUnitsPerBeat) {
            error = "the last block must end a beat before the song does";
            return false;
        }
    }
    return true;
}

// Takes the largest letter that fits, so 48 gives "JK" and 1100 gives "QQILM". Zero gives an empty
// string.
std::string DurationLetters(int64_t units) {
    static const std::pair<char, int> letters[] = {{'Q', 512}, {'G', 256}, {'H', 128}, {'I', 64}, {'J', 32},
                                                   {'K', 16},  {'L', 8},   {'M', 4},   {'N', 2},  {'O', 1}};
    std::string out;
    for (const auto& [c, v] : letters) {
        while (units >= v) {
            out += c;
            units -= v;
        }
    }
    return out;
}

// The position at advances with each entry, so the lengths add up to totalUnits. One 'x' block at
// 32 of length 16 in 128 units gives "empty[J],A1[K],empty[JK],C-99[J]".
std::string ChartMain(const Timeline& timeline) {
    std::string main;
    int64_t at = 0;
    auto add = [&](const std::string& head, int64_t units) {
        if (!main.empty()) main += ',';
        main += head + "[" + DurationLetters(units) + "]";
        at += units;
    };
    for (const auto& b : timeline.blocks) {
        if (b.start > at) add("empty", b.start - at);
        std::string head = b.effect == 'x' ? std::string("A1") : std::string(1, b.effect) + "1";
        add(head, b.length);
    }
    const int64_t endMark = timeline.totalUnits - kUnitsPerBeat;
    if (endMark > at) add("empty", endMark - at);
    add("C-99", timeline.totalUnits - at);
    return main;
}

}  // namespace music
