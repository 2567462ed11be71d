#include "tools/music/Composer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>

#include "tools/music/Score.h"
#include "tools/music/SongCatalog.h"

namespace music {
namespace {

// SplitMix64: small, fast and the same on every platform (unlike std distributions).
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % uint64_t(hi - lo)); }
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
    bool Chance(double p) { return Unit() < p; }
};

constexpr int kBar = 128;  // units in a 4/4 bar
constexpr int kSixteenth = 8;
constexpr int kStepsPerBar = kBar / kSixteenth;

enum class Kind { Intro, Verse, Pre, Chorus, Bridge, Outro };

std::string NoteName(int key) {
    static const char* names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return std::string(names[key % 12]) + std::to_string(key / 12 - 1);
}

std::string DrumName(int key) {
    static const char* names[] = {"kick",  "rim",    "snare",  "clap",    "snare2",  "tom3",   "hat",
                                  "tom2",  "phat",   "ohat",   "tom1",    "crash",   "ride",   "china",
                                  "bell",  "tamb",   "splash", "cowbell", "crash2",  "hbongo", "lbongo",
                                  "conga", "shaker", "claves", "wood",    "triangle"};
    for (const char* n : names) {
        if (DrumKey(n) == key) return n;
    }
    return "kick";
}

std::string Bpm(int grid) {
    // A sixteenth of grid × 64 samples: bpm = 44100 × 60 / (4 × 64 × grid).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", 44100.0 * 60.0 / (4.0 * 64.0 * grid));
    return buf;
}

double BpmValue(int grid) { return 44100.0 * 60.0 / (4.0 * 64.0 * grid); }

struct Harmony {
    const SongStyle& style;
    int Degree(int index) const {  // scale step → semitones from the tonic, any octave
        int n = static_cast<int>(style.scale.size());
        int octave = static_cast<int>(std::floor(static_cast<double>(index) / n));
        int i = index - octave * n;
        return style.scale[i] + 12 * octave;
    }
    std::vector<int> Chord(int degree) const {
        std::vector<int> tones = {Degree(degree), Degree(degree + 2), Degree(degree + 4)};
        if (style.sevenths) tones.push_back(Degree(degree + 6));
        return tones;
    }
};

// The progressions of each kind of section, as scale degrees (0 = tonic), one per bar.
std::vector<int> Progression(Kind kind, Random& rnd, bool minor) {
    static const std::vector<std::vector<int>> verse = {
        {0, 5, 3, 4}, {0, 3, 4, 3}, {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 2, 3, 4}};
    static const std::vector<std::vector<int>> chorus = {
        {3, 4, 0, 5}, {0, 4, 5, 3}, {5, 3, 0, 4}, {3, 0, 4, 4}, {0, 3, 5, 4}};
    static const std::vector<std::vector<int>> bridge = {{5, 3, 5, 4}, {3, 3, 5, 4}, {1, 4, 0, 5}};
    const auto& set = kind == Kind::Chorus ? chorus : kind == Kind::Bridge ? bridge : verse;
    std::vector<int> p = set[rnd.Range(0, static_cast<int>(set.size()))];
    if (minor && kind == Kind::Chorus) std::rotate(p.begin(), p.begin() + 1, p.end());
    return p;
}

struct SectionPlan {
    std::string name;
    Kind kind;
    int bars;
    std::vector<int> chords;  // degree per bar
};

struct DrumLine {
    int key;
    std::string bar;  // 16 sixteenth steps
};

std::vector<DrumLine> DrumPattern(DrumStyle style, Kind kind) {
    const bool big = kind == Kind::Chorus;
    const bool thin = kind == Kind::Intro || kind == Kind::Outro || kind == Kind::Bridge;
    std::vector<DrumLine> d;
    auto add = [&](const char* name, const char* bar) { d.push_back({DrumKey(name), bar}); };
    switch (style) {
        case DrumStyle::FourFloor:
            add("kick", "X...x...X...x...");
            if (!thin) add("clap", "....x.......x...");
            add(big ? "ohat" : "hat", "..x...x...x...x.");
            if (big) add("hat", "x.o.x.o.x.o.x.o.");
            break;
        case DrumStyle::Backbeat:
            add("kick", "X.......x.x.....");
            add("snare", thin ? "....x..........." : "....x.......x...");
            add("hat", "x.x.x.x.x.x.x.x.");
            break;
        case DrumStyle::HalfTime:
            add("kick", "X.........x.....");
            add(thin ? "rim" : "snare", "........x.......");
            add("hat", big ? "x.x.x.x.x.x.x.x." : "x...x...x...x...");
            break;
        case DrumStyle::Rock:
            add("kick", "X.x.....x.x.....");
            add("snare", "....X.......X...");
            add(big ? "ride" : "hat", "x.x.x.x.x.x.x.x.");
            break;
        case DrumStyle::Brush:
            add("kick", "x.......x.......");
            add("ride", "x...x..xx...x..x");
            add("phat", "....x.......x...");
            if (!thin) add("snare", "o..o..o...o..o..");
            break;
        case DrumStyle::Funk:
            add("kick", "X.....x...x..x..");
            add("snare", "....X..o.o..X...");
            add("hat", "xxxxxxxxxxxxxxxx");
            break;
        case DrumStyle::Breakbeat:
            add("kick", "X.........X..x..");
            add("snare", "....X.......X...");
            add("hat", big ? "x.xxx.xxx.xxx.xx" : "x.x.x.x.x.x.x.x.");
            break;
        case DrumStyle::Latin:
            add("kick", "x.......x.......");
            add("conga", "..x..x....x..x..");
            add("hbongo", "x...x.x.x...x.x.");
            add("shaker", "xoxoxoxoxoxoxoxo");
            if (big) add("cowbell", "x...x...x...x...");
            break;
        case DrumStyle::Calm:
            add("kick", "x...............");
            add("shaker", "..x...x...x...x.");
            if (!thin) add("rim", "........x.......");
            break;
        case DrumStyle::Ska:
            add("kick", "X.......X.......");
            add("snare", "....x.......x...");
            add("hat", "..x...x...x...x.");
            if (big) add("tamb", "x.x.x.x.x.x.x.x.");
            break;
        case DrumStyle::March:
            add("kick", "X.......X.......");
            add("snare", "x..xx.x.x..xx.x.");
            add(big ? "crash2" : "hat", big ? "........x......." : "x...x...x...x...");
            break;
        case DrumStyle::Swing:
            // The ride's "ding, ding-a": its skip notes are the swung eighths before 2 and 4.
            add("ride", "x...x.x.x...x.x.");
            add("phat", "....x.......x...");
            add("kick", "o...o...o...o...");
            if (!thin) add("snare", big ? "......o.....x.o." : "..............o.");
            break;
        case DrumStyle::Shuffle:
            add("kick", "X.....x.X.....x.");
            add("snare", "....X.......X...");
            add(big ? "ride" : "hat", "x.x.x.x.x.x.x.x.");
            break;
        case DrumStyle::Jungle:
            add("kick", "X.........x.....");
            add("snare", thin ? "....x.......x..." : "....X....o..X..o");
            add("hat", big ? "xoxoxoxoxoxoxoxo" : "x.x.x.x.x.x.x.x.");
            break;
        case DrumStyle::Soca:
            add("kick", "X...x...X...x...");
            add("snare", "...x..x....x..x.");
            add("cowbell", big ? "x.x.x.x.x.x.x.x." : "x...x...x...x...");
            add("hat", "..x...x...x...x.");
            break;
    }
    return d;
}

// Bass, chords and lead are written on the sixteenth grid: 16 tokens per bar.
using Steps = std::vector<std::string>;

Steps BassBar(const SongStyle& s, const Harmony& h, int degree, Random& rnd) {
    int root = s.root + h.Degree(degree) % 12 - 24;
    while (root < 31) root += 12;
    while (root > 47) root -= 12;
    int fifth = root + 7;
    const std::string R = NoteName(root), O = NoteName(root + 12), F = NoteName(fifth);
    Steps st(kStepsPerBar, "-");
    auto put = [&](std::initializer_list<std::pair<int, std::string>> notes) {
        for (const auto& [i, n] : notes) st[i] = n;
    };
    switch (s.bass) {
        case BassStyle::Root:
            put({{0, R + "!"}, {8, R}, {14, "."}});
            break;
        case BassStyle::Octave:
            for (int i = 0; i < 16; i += 2) st[i] = (i / 2) % 2 ? O : R;
            break;
        case BassStyle::Eighths:
            for (int i = 0; i < 16; i += 2) st[i] = i == 0 ? R + "!" : R;
            break;
        case BassStyle::Root5:
            put({{0, R + "!"}, {6, "."}, {8, F}, {14, "."}});
            break;
        case BassStyle::Syncop:
            put({{0, R + "!"}, {3, "."}, {6, O}, {7, "."}, {10, R}, {12, F}, {15, "."}});
            break;
        case BassStyle::Walking: {
            int third = root + (h.Degree(degree + 2) - h.Degree(degree) + 24) % 12;
            int approach = rnd.Chance(0.5) ? fifth + 2 : fifth - 1;
            put({{0, R}, {4, NoteName(third)}, {8, F}, {12, NoteName(approach)}});
            break;
        }
    }
    return st;
}

// `inversion` moves the lowest tones up an octave: the same chord in another voicing.
Steps ChordBar(const SongStyle& s, const Harmony& h, int degree, Kind kind, int inversion = 0) {
    std::vector<int> tones;
    for (int t : h.Chord(degree)) {
        int key = s.root + t;
        while (key < 55) key += 12;
        while (key > 67) key -= 12;
        tones.push_back(key);
    }
    std::sort(tones.begin(), tones.end());
    for (int i = 0; i < inversion % static_cast<int>(tones.size()); ++i) {
        tones.push_back(tones.front() + 12);
        tones.erase(tones.begin());
    }
    if (tones.back() > 74) {
        for (int& t : tones) t -= 12;
    }
    std::string stack;
    for (int t : tones) stack += (stack.empty() ? "" : "+") + NoteName(t);
    int rootKey = s.root + h.Degree(degree) % 12 - 12;
    while (rootKey < 40) rootKey += 12;
    std::string power = NoteName(rootKey) + "+" + NoteName(rootKey + 7) + "+" + NoteName(rootKey + 12);
    if (inversion % 2 == 1)
        power = NoteName(rootKey + 7) + "+" + NoteName(rootKey + 12) + "+" + NoteName(rootKey + 19);
    Steps st(kStepsPerBar, "-");
    switch (s.chords) {
        case ChordStyle::Pad:
            st[0] = stack;
            break;
        case ChordStyle::Pulse:
            for (int i = 0; i < 16; i += 4) st[i] = stack, st[i + 3] = ".";
            break;
        case ChordStyle::Stab:
            for (int i = 0; i < 16; i += 4) st[i] = ".", st[i + 2] = stack, st[i + 3] = ".";
            break;
        case ChordStyle::Arp:
            for (int i = 0; i < 16; i += 2) {
                int t = tones[(i / 2) % tones.size()] + ((i / 2) / tones.size() % 2 ? 12 : 0);
                st[i] = NoteName(t);
            }
            break;
        case ChordStyle::Strum:
            st[0] = stack + "!";
            st[6] = stack;
            st[10] = stack;
            st[12] = ".";
            st[14] = stack;
            break;
        case ChordStyle::Power:
            for (int i = 0; i < 16; i += 2) st[i] = power;
            if (kind == Kind::Bridge) std::fill(st.begin() + 1, st.end(), "-");
            break;
    }
    return st;
}

// A lead phrase: notes on the sixteenth grid, written from two-bar motifs (A A' B A'').
struct LeadNote {
    int step;    // sixteenths from the section start
    int length;  // sixteenths
    int key;
};

std::vector<LeadNote> Motif(const SongStyle& s, const Harmony& h, const SectionPlan& sec, int firstBar,
                            Random& rnd, double density, int& pitch) {
    std::vector<LeadNote> notes;
    // Sixteenth pairs in a slower chorus; a swung song keeps to its eighths.
    const bool fine = (s.runs > 0 || (BpmValue(s.grid) < 125 && sec.kind == Kind::Chorus)) && s.swing == 16;
    const double split = s.runs > 0 ? s.runs : 0.25;
    for (int bar = 0; bar < 2; ++bar) {
        int degree = sec.chords[(firstBar + bar) % sec.chords.size()];
        std::vector<int> chord = h.Chord(degree);
        for (int i = 0; i < 16; i += 2) {
            bool strong = i % 8 == 0;
            double p = strong ? density + 0.25 : density;
            if (i == 0 && bar == 0) p = 1.0;
            if (!rnd.Chance(p)) continue;
            // Strong beats land on a chord tone; the others move by step.
            if (strong) {
                int best = pitch, bestDist = 99;
                for (int oct = 0; oct < 3; ++oct) {
                    for (int t : chord) {
                        int idx = t + 12 * oct;
                        int d = std::abs(idx - pitch) + rnd.Range(0, 3);
                        if (d < bestDist) bestDist = d, best = idx;
                    }
                }
                pitch = best;
            } else {
                int move = rnd.Range(-2, 3);
                // Find the scale step nearest the current pitch, then move along the scale.
                int idx = 0;
                while (h.Degree(idx + 1) <= pitch) ++idx;
                while (h.Degree(idx) > pitch) --idx;
                pitch = h.Degree(idx + (move == 0 ? 1 : move));
            }
            pitch = std::clamp(pitch, 7, 26);
            notes.push_back({bar * 16 + i, 2, pitch});
            if (fine && !strong && rnd.Chance(split)) {
                int idx = 0;
                while (h.Degree(idx + 1) <= pitch) ++idx;
                notes.push_back({bar * 16 + i + 1, 1, h.Degree(idx + 1)});
                notes[notes.size() - 2].length = 1;
            }
        }
    }
    // Each note lasts to the next one, less a little air.
    for (size_t i = 0; i < notes.size(); ++i) {
        int next = i + 1 < notes.size() ? notes[i + 1].step : 32;
        notes[i].length = std::max(notes[i].length, next - notes[i].step);
        if (notes[i].length > 6 && rnd.Chance(0.3)) notes[i].length -= 2;
    }
    return notes;
}

std::vector<LeadNote> LeadPart(const SongStyle& s, const Harmony& h, const SectionPlan& sec, Random& rnd) {
    std::vector<LeadNote> out;
    if (sec.kind == Kind::Intro || sec.kind == Kind::Outro) return out;
    double density = s.leadDensity;
    if (sec.kind == Kind::Chorus) density = std::min(0.9, density + 0.15);
    if (sec.kind == Kind::Bridge || sec.kind == Kind::Pre) density *= 0.6;
    int pitch = sec.kind == Kind::Chorus ? 16 : 11;
    const int base = s.root < 56 ? s.root + 12 : s.root;
    std::vector<LeadNote> a = Motif(s, h, sec, 0, rnd, density, pitch);
    std::vector<LeadNote> b = Motif(s, h, sec, 4, rnd, density, pitch);
    for (int phrase = 0; phrase * 2 < sec.bars; ++phrase) {
        int shape = phrase % 4;
        std::vector<LeadNote> m = shape == 2 ? b : a;
        if (shape == 1 && !m.empty()) m.back().key += (m.back().key > 14 ? -2 : 2);
        if (shape == 3 && !m.empty()) {
            // The phrase closes on the tonic, held.
            m.back().key = 14;
            m.back().length = 32 - m.back().step;
        }
        for (auto n : m) {
            n.step += phrase * 32;
            n.key = base + n.key;
            while (n.key > 88) n.key -= 12;
            out.push_back(n);
        }
    }
    return out;
}

void WriteSteps(std::ostringstream& o, const std::string& target, int step, const Steps& st, int perLine) {
    for (size_t i = 0; i < st.size(); i += perLine) {
        o << "  " << target << ' ' << step;
        for (size_t j = i; j < std::min(st.size(), i + perLine); ++j) o << ' ' << st[j];
        o << '\n';
    }
}

std::vector<SectionPlan> PlanSections(const SongStyle& s, Random& rnd) {
    const bool minor = s.scale[2] == 3;
    auto plan = [&](const std::string& name, Kind kind, int bars) {
        SectionPlan p{name, kind, bars, Progression(kind, rnd, minor)};
        if (kind == Kind::Intro || kind == Kind::Outro) p.chords = {0, 0, 3, 4};
        return p;
    };
    std::vector<SectionPlan> all;
    if (s.loop) {
        all.push_back(plan("a", Kind::Verse, s.loopBars / 2));
        all.push_back(plan("b", Kind::Bridge, s.loopBars / 2));
        all.back().chords = {3, 4, 5, 4};
        return all;
    }
    all.push_back(plan("intro", Kind::Intro, 4));
    all.push_back(plan("verse", Kind::Verse, 8));
    all.push_back(plan("pre", Kind::Pre, 4));
    all.push_back(plan("chorus", Kind::Chorus, 8));
    all.push_back(plan("verse2", Kind::Verse, 8));
    all.push_back(plan("bridge", Kind::Bridge, 8));
    all.push_back(plan("outro", Kind::Outro, 4));
    return all;
}

std::vector<std::string> Form(const SongStyle& s) {
    if (s.loop) return {"a", "b"};
    const double barSeconds = 4 * 60.0 / BpmValue(s.grid);
    const int targetBars = static_cast<int>(std::lround(s.seconds / barSeconds));
    std::vector<std::string> form = {"intro", "verse", "pre", "chorus"};
    int bars = 4 + 8 + 4 + 8 + 4;  // with the outro
    const std::vector<std::vector<std::string>> cycles = {
        {"verse2", "pre", "chorus"}, {"bridge", "chorus"}, {"verse", "chorus"}, {"bridge", "chorus"}};
    const std::map<std::string, int> lengths = {
        {"verse", 8}, {"verse2", 8}, {"pre", 4}, {"chorus", 8}, {"bridge", 8}};
    for (size_t c = 0;; ++c) {
        const auto& cycle = cycles[c % cycles.size()];
        int add = 0;
        for (const auto& n : cycle) add += lengths.at(n);
        const bool tooShort = bars * barSeconds < 95;
        if (!tooShort && bars + add > targetBars + 4) break;
        if ((bars + add) * barSeconds > 178) break;
        form.insert(form.end(), cycle.begin(), cycle.end());
        bars += add;
    }
    form.emplace_back("outro");
    return form;
}

// The material of a section, written once; every time the form plays it, it develops.
struct SectionMaterial {
    const SectionPlan* plan;
    Steps bass;  // sixteenths of the whole section
    std::vector<LeadNote> lead;
};

// Which time the form plays a section: later times vary and build on the first.
struct Occurrence {
    std::string name;
    int index = 0;       // 0 = the first time
    bool final = false;  // the last of several times
};

// Seeded by the section's own name, so that a variation does not move the melodies.
Random VariationRandom(const SongStyle& s, const std::string& name) {
    uint64_t seed = static_cast<uint64_t>(s.id) * 1000003ull;
    for (char c : name) seed = seed * 131 + static_cast<unsigned char>(c);
    return Random(seed);
}

// Drum lines of a whole section: the style's bar, a fill closing each four-bar phrase, the
// open hats of a chorus played again, a thinner start of the intro.
std::map<std::string, std::string> DrumSection(const SongStyle& s, const SectionPlan& sec,
                                               const Occurrence& occ, Random& vary) {
    const int steps = sec.bars * kStepsPerBar;
    std::map<std::string, std::string> lines;
    auto hit = [&](const std::string& drum, int at, char how) {
        auto& line = lines[drum];
        if (line.empty()) line.assign(static_cast<size_t>(steps), '.');
        if (line[at] == '.' || how == 'X') line[at] = how;
    };
    const Kind kind = s.loop ? Kind::Intro : sec.kind;
    const std::vector<DrumLine> pattern = DrumPattern(s.drums, kind);
    for (int bar = 0; bar < sec.bars; ++bar) {
        for (const auto& d : pattern) {
            const std::string name = DrumName(d.key);
            // The intro starts with the kick and the time alone.
            if (sec.kind == Kind::Intro && bar < 2 && name != "kick" && name != "hat" && name != "ride" &&
                name != "shaker")
                continue;
            for (int i = 0; i < kStepsPerBar; ++i) {
                if (d.bar[i] != '.') hit(name, bar * kStepsPerBar + i, d.bar[i]);
            }
        }
        if (s.loop) continue;
        const int at = bar * kStepsPerBar;
        if (sec.kind == Kind::Intro) {
            // The intro's second bar leans into the third.
            if (bar == 1) hit("kick", at + 14, 'x');
            continue;
        }
        if (sec.kind == Kind::Outro) {
            // The outro winds down: the kick on the downbeat only.
            if (bar > 0) {
                auto& kick = lines["kick"];
                for (int i = 1; i < kStepsPerBar; ++i) kick[static_cast<size_t>(at) + i] = '.';
            }
            continue;
        }
        const bool secondHalf = bar >= sec.bars / 2;
        // The groove builds in a section's second half: a pushed kick and a tambourine.
        if (secondHalf) {
            hit("kick", at + 7, 'x');
            hit("tamb", at + 4, 'x');
            hit("tamb", at + 12, 'x');
        }
        if ((occ.index & 1) != 0) hit("kick", at + 14, 'x');
        if ((occ.index & 2) != 0) hit("kick", at + 3, 'o');
        if ((occ.index & 4) != 0) {
            hit("clap", at + 4, 'x');
            hit("clap", at + 12, 'x');
        }
        // Each time a section comes back it is arranged a little differently: open hats in
        // its second half, then sixteenth shakers, then both.
        if ((occ.index & 1) != 0 && secondHalf) {
            for (int i = 2; i < kStepsPerBar; i += 4) hit("ohat", bar * kStepsPerBar + i, 'x');
        }
        if ((occ.index & 2) != 0) {
            for (int i = 0; i < kStepsPerBar; ++i)
                hit("shaker", bar * kStepsPerBar + i, i % 2 == 0 ? 'x' : 'o');
        }
    }
    if (s.loop) return lines;
    // Crashes mark where a section starts, and the last chorus every phrase.
    if (sec.kind != Kind::Verse || occ.index > 0) hit("crash", 0, 'x');
    if (occ.final && sec.kind == Kind::Chorus) hit("crash", 4 * kStepsPerBar, 'x');
    // Fills close the phrases; each time another one, the biggest before a new section.
    static const char* const fills[] = {"..x.x.xx", "....xxxx", "..xx..xx",
                                        "x.x.x.xx", "...x.xxx", "xx.x.x.x"};
    static const char* const toms[] = {"tom1", "tom2", "tom3"};
    for (int bar = 3; bar < sec.bars; bar += 4) {
        if (sec.kind == Kind::Outro && bar == sec.bars - 1) break;
        const bool last = bar == sec.bars - 1;
        if (!last && occ.index == 0 && sec.kind != Kind::Chorus) continue;
        const char* fill = fills[vary.Range(0, 6)];
        const int from = last ? 8 : 12;
        const int width = kStepsPerBar - from;
        for (int i = 0; i < width; ++i) {
            const char c = fill[8 - width + i];
            if (c == '.') continue;
            // The fill runs down the toms from high to low.
            const std::string tom = toms[std::min(2, i * 3 / width)];
            hit(tom, bar * kStepsPerBar + from + i, i + 1 == width ? 'X' : 'x');
        }
    }
    return lines;
}

// The bass of one time through: later times lead into the next phrase with a pickup.
Steps BassSection(const SongStyle& s, const Harmony& h, const SectionMaterial& m, const Occurrence& occ,
                  Random& vary) {
    Steps bass = m.bass;
    const SectionPlan& sec = *m.plan;
    if (s.loop) return bass;
    for (int bar = 0; bar < sec.bars; ++bar) {
        const bool phraseEnd = bar % 4 == 3;
        if (!phraseEnd || (sec.kind == Kind::Outro && bar == sec.bars - 1)) continue;
        if (occ.index == 0 && bar != sec.bars - 1) continue;
        const int next = sec.chords[(bar + 1) % sec.chords.size()];
        int root = s.root + h.Degree(next) % 12 - 24;
        while (root < 31) root += 12;
        while (root > 47) root -= 12;
        // A step above or a fifth under the next chord's root, on the last eighth.
        const int pickup = vary.Chance(0.5) ? root + 2 : root - 5;
        const size_t at = static_cast<size_t>(bar) * kStepsPerBar + 14;
        bass[at] = NoteName(std::clamp(pickup, 28, 50));
        bass[at + 1] = "-";
    }
    // In a section's second half the bass climbs an octave on the third beat.
    if (sec.kind != Kind::Intro && sec.kind != Kind::Outro) {
        for (int bar = sec.bars / 2; bar < sec.bars; ++bar) {
            std::string& t = bass[static_cast<size_t>(bar) * kStepsPerBar + 8];
            if (t == "-" || t == ".") continue;
            std::string note = t;
            if (note.back() == '!' || note.back() == '\'') note.pop_back();
            const int key = NoteKey(note);
            if (key >= 0 && key + 12 <= 55) t = NoteName(key + 12);
        }
    }
    if (occ.final) {
        // The last time round the bass leans on every downbeat.
        for (int bar = 0; bar < sec.bars; ++bar) {
            std::string& t = bass[static_cast<size_t>(bar) * kStepsPerBar];
            if (t != "-" && t != "." && t.back() != '!') t += "!";
        }
    }
    return bass;
}

// A sustained part that joins every section that comes back: the chord's third and fifth high.
Steps PadSection(const SongStyle& s, const Harmony& h, const SectionPlan& sec, const Occurrence& occ) {
    Steps pad(static_cast<size_t>(sec.bars) * kStepsPerBar, ".");
    const bool joins = occ.index > 0 && sec.kind != Kind::Intro && sec.kind != Kind::Outro;
    if (!joins || s.loop) return pad;
    for (int bar = 0; bar < sec.bars; ++bar) {
        const int degree = sec.chords[bar % sec.chords.size()];
        std::vector<int> keys;
        for (int t : {h.Degree(degree + 2), h.Degree(degree + 4)}) {
            int key = s.root + t;
            while (key < 67) key += 12;
            while (key > 79) key -= 12;
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end());
        const size_t at = static_cast<size_t>(bar) * kStepsPerBar;
        pad[at] = NoteName(keys[0]) + "+" + NoteName(keys[1]);
        for (int i = 1; i < kStepsPerBar - 1; ++i) pad[at + i] = "-";
    }
    return pad;
}

// Another rhythm for a bar of chords: variant 1 strikes again on the third beat and just
// before the next bar, variant 2 in a dotted pattern; an arpeggio turns round instead.
void VaryChordRhythm(Steps& bar, int variant) {
    std::string first = bar[0];
    if (variant == 0 || first == "-" || first == ".") return;
    if (first.back() == '!' || first.back() == '\'') first.pop_back();
    const bool arpeggio = first.find('+') == std::string::npos;
    if (arpeggio) {
        std::vector<std::string> notes;
        for (size_t i = 0; i < bar.size(); i += 2) notes.push_back(bar[i]);
        if (variant == 1) std::reverse(notes.begin(), notes.end());
        if (variant == 2) std::rotate(notes.begin(), notes.begin() + 2, notes.end());
        for (size_t i = 0; i < notes.size(); ++i) bar[i * 2] = notes[i];
        return;
    }
    const int strikes[2] = {variant == 1 ? 8 : 6, variant == 1 ? 14 : 12};
    for (int at : strikes) {
        bar[static_cast<size_t>(at)] = first;
        const auto next = static_cast<size_t>(at) + 1;
        if (next < bar.size() && bar[next] == ".") bar[next] = "-";
    }
}

void WriteSection(std::ostringstream& o, const SongStyle& s, const Harmony& h, const SectionMaterial& m,
                  const Occurrence& occ) {
    const SectionPlan& sec = *m.plan;
    Random vary = VariationRandom(s, occ.name);
    o << "\nsection " << occ.name << ' ' << sec.bars << '\n';
    for (const auto& [drum, line] : DrumSection(s, sec, occ, vary)) {
        o << "  drums:" << drum << " 8";
        for (size_t at = 0; at < line.size(); at += kStepsPerBar) o << ' ' << line.substr(at, kStepsPerBar);
        o << '\n';
    }
    Steps bass = BassSection(s, h, m, occ, vary);
    Steps chords;
    for (int bar = 0; bar < sec.bars; ++bar) {
        const int degree = sec.chords[bar % sec.chords.size()];
        // The voicing moves every two bars (every bar in the intro and outro), and starts
        // elsewhere each time the section comes back.
        const bool bookend = sec.kind == Kind::Intro || sec.kind == Kind::Outro;
        const int inversion =
            s.loop ? 0 : (bookend ? bar : bar / 2) + occ.index + (sec.kind == Kind::Outro ? 1 : 0);
        Steps c = ChordBar(s, h, degree, sec.kind, inversion);
        if (!s.loop) {
            // The second half of a section, and each return, moves the chords differently.
            int variant = (bar >= sec.bars / 2 ? 1 : 0) + (occ.index % 2);
            if (sec.kind == Kind::Intro) variant = bar % 2;
            if (sec.kind == Kind::Outro) variant = 2;
            VaryChordRhythm(c, variant % 3);
        }
        if (sec.kind == Kind::Outro && bar == sec.bars - 1) {
            // The song ends on a held tonic.
            c.assign(kStepsPerBar, "-");
            c[0] = ChordBar(s, h, 0, Kind::Outro)[0];
            if (c[0] == "-" || c[0] == ".") c[0] = NoteName(s.root);
        }
        chords.insert(chords.end(), c.begin(), c.end());
    }
    if (sec.kind == Kind::Outro && !s.loop) {
        // On the held tonic.
        const size_t last = static_cast<size_t>(sec.bars - 1) * kStepsPerBar;
        std::fill(bass.begin() + static_cast<std::ptrdiff_t>(last), bass.end(), "-");
        bass[last] = BassBar(s, h, 0, vary)[0];
    }
    WriteSteps(o, "bass", kSixteenth, bass, 16);
    WriteSteps(o, "chords", kSixteenth, chords, 16);
    const std::vector<LeadNote>& lead = m.lead;
    Steps leadSteps(static_cast<size_t>(sec.bars) * kStepsPerBar, ".");
    for (const auto& n : lead) {
        if (n.step >= static_cast<int>(leadSteps.size())) continue;
        std::string name = NoteName(n.key);
        // The last time through, each phrase's first note is pushed.
        if (occ.final && n.step % 32 == 0) name += "!";
        leadSteps[n.step] = name;
        for (int i = 1; i < n.length && n.step + i < static_cast<int>(leadSteps.size()); ++i)
            leadSteps[n.step + i] = "-";
    }
    if (!lead.empty()) WriteSteps(o, "lead", kSixteenth, leadSteps, 16);
    if (s.loop) return;
    // From the third time on, and in the last chorus, the melody is doubled an octave up.
    if (!lead.empty() && (occ.index >= 2 || (occ.final && sec.kind == Kind::Chorus))) {
        Steps high(leadSteps.size(), ".");
        for (const auto& n : lead) {
            if (n.step >= static_cast<int>(high.size())) continue;
            high[n.step] = NoteName(std::min(n.key + 12, 100));
            for (int i = 1; i < n.length && n.step + i < static_cast<int>(high.size()); ++i)
                high[n.step + i] = "-";
        }
        WriteSteps(o, "double", kSixteenth, high, 16);
    }
    const Steps pad = PadSection(s, h, sec, occ);
    if (std::any_of(pad.begin(), pad.end(), [](const std::string& t) { return t != "."; }))
        WriteSteps(o, "pad", kSixteenth, pad, 16);

    // The chart: blocks on lead notes, or on the bass where the lead rests.
    std::string chart(static_cast<size_t>(sec.bars) * kStepsPerBar, '.');
    const int gapSteps = s.blockGap / kSixteenth;
    int lastEnd = -1000;
    auto place = [&](int step, int lengthSteps, char effect) {
        if (step - lastEnd < gapSteps && lastEnd > -1000) return;
        if (s.beatsOnly && step % 4 != 0) return;
        const int total = static_cast<int>(chart.size());
        if (sec.kind == Kind::Outro && step >= total - 2 * kStepsPerBar) return;
        chart[step] = effect;
        int held = 0;
        if (s.holds && lengthSteps >= s.holdSteps) {
            held = lengthSteps - 2;
            for (int i = 1; i < held && step + i < total; ++i) chart[step + i] = '-';
            chart[step] = 'E';
        }
        lastEnd = step + std::max(held, 1) - 1;
        if (held == 0) lastEnd = step;
    };
    if (!lead.empty()) {
        // Blocks on the lead's notes; a dense chart also takes the bass's beats where the
        // lead starts nothing, in time order so that the least gap holds between all.
        std::vector<std::pair<int, int>> taps;  // step, length in steps (0 = a bass beat)
        taps.reserve(lead.size() + (s.bassFill ? bass.size() / 4 : 0));
        for (const auto& n : lead) taps.emplace_back(n.step, n.length);
        if (s.bassFill) {
            for (int i = 0; i < static_cast<int>(bass.size()); i += 4) {
                const bool sounding = bass[i] != "-" && bass[i] != ".";
                const bool leadStarts = leadSteps[i] != "-" && leadSteps[i] != ".";
                if (sounding && !leadStarts) taps.emplace_back(i, 0);
            }
            std::sort(taps.begin(), taps.end());
        }
        for (const auto& [step, length] : taps) place(step, std::max(length, 1), length == 0 ? 'D' : 'C');
    } else {
        // Bass onsets in the second half of the intro and the start of the outro.
        // In the intro they start after the second bar, and no sooner than 4 s.
        int from = 0;
        if (sec.kind == Kind::Intro) {
            const double stepSeconds = 15.0 / BpmValue(s.grid);
            from = std::max(sec.bars / 2 * kStepsPerBar, static_cast<int>(std::ceil(4.0 / stepSeconds)));
        }
        for (int i = from; i < static_cast<int>(bass.size()); ++i) {
            if (bass[i] != "-" && bass[i] != "." && i % 4 == 0) place(i, 1, 'D');
        }
    }
    // The first beat of a chorus is the camera cue, when it is a tap.
    if (sec.kind == Kind::Chorus && chart[0] != '.' && chart[1] != '-') chart[0] = 'B';
    // The song's last block closes the outro.
    if (sec.kind == Kind::Outro) {
        size_t last = chart.find_last_not_of(".-");
        if (last != std::string::npos && chart[last] != 'E') chart[last] = 'F';
    }
    // A voice with a sharp attack doubles the note under each block (the lead's, else the
    // bass's two octaves up), so that a soft lead still lets the beat be heard.
    if (s.accentProgram >= 0) {
        Steps accent(chart.size(), ".");
        for (size_t i = 0; i < chart.size(); ++i) {
            if (chart[i] == '.' || chart[i] == '-') continue;
            const bool onLead = leadSteps[i] != "." && leadSteps[i] != "-";
            std::string note = onLead ? leadSteps[i] : bass[i];
            if (!note.empty() && (note.back() == '!' || note.back() == '\'')) note.pop_back();
            int key = NoteKey(note);
            if (key < 0) continue;
            if (!onLead) key += 24;
            while (key > 96) key -= 12;
            accent[i] = NoteName(key);
            if (i + 1 < accent.size()) accent[i + 1] = "-";
        }
        WriteSteps(o, "accent", kSixteenth, accent, 16);
    }
    for (int bar = 0; bar < sec.bars; ++bar) {
        o << "  chart 8 " << chart.substr(static_cast<size_t>(bar) * kStepsPerBar, kStepsPerBar) << '\n';
    }
}

std::string ComposeSong(const SongStyle& s) {
    Random rnd(static_cast<uint64_t>(s.id) * 7919 + 17);
    Harmony h{s};
    std::ostringstream o;
    o << "score 1\n";
    o << "# " << s.title << " by " << s.artist << ", written by the composer (seed " << s.id << ")\n";
    o << "id " << s.id << "\ntitle " << s.title << "\nartist " << s.artist << "\n";
    o << "output " << (s.loop ? "loop" : "song") << "\n";
    o << "bpm " << Bpm(s.grid) << "\nmeter 4\n";
    if (s.swing != 16) o << "swing " << s.swing << "\n";
    o << "audio " << s.audio << "/mp3/" << s.id << ".mp3\n";
    if (!s.loop) o << "chart assets/Json/song/" << s.id << "_all.json\nfade 32\n";
    o << "part drums channel 9 program " << s.kit << " volume 100 reverb 30 velocity 96\n";
    o << "part bass channel 0 program " << s.bassProgram << " volume 104 reverb 20 velocity 96\n";
    o << "part chords channel 1 program " << s.chordProgram << " volume 74 pan 48 reverb 60 velocity 80\n";
    o << "part lead channel 2 program " << s.leadProgram << " volume 100 pan 76 reverb 50 velocity 100\n";

    if (!s.loop) {
        o << "part pad channel 3 program " << s.padProgram << " volume 84 pan 40 reverb 70 velocity 80\n";
        o << "part double channel 5 program " << (s.doubleProgram >= 0 ? s.doubleProgram : s.leadProgram)
          << " volume 70 pan 100 reverb 60 velocity 80\n";
        if (s.accentProgram >= 0)
            o << "part accent channel 4 program " << s.accentProgram
              << " volume 110 pan 88 reverb 30 velocity 112\n";
    }

    const std::vector<SectionPlan> sections = PlanSections(s, rnd);
    const std::vector<std::string> form = Form(s);
    // The material of every section is written once, in the same order as ever (the
    // melodies come from one random stream); each time the form plays a section again it is
    // a new section that develops that material.
    std::vector<SectionMaterial> material;
    for (const auto& sec : sections) {
        SectionMaterial m{&sec, {}, {}};
        for (int bar = 0; bar < sec.bars; ++bar) {
            Steps b = BassBar(s, h, sec.chords[bar % sec.chords.size()], rnd);
            m.bass.insert(m.bass.end(), b.begin(), b.end());
        }
        m.lead = LeadPart(s, h, sec, rnd);
        if (s.loop) {
            for (auto& n : m.lead) n.length = std::max(n.length, 2);
        }
        material.push_back(std::move(m));
    }
    std::vector<std::string> playOrder;
    std::map<std::string, int> seen, total;
    for (const auto& f : form) ++total[f];
    for (const auto& f : form) {
        const SectionMaterial* m = nullptr;
        for (const auto& candidate : material) {
            if (candidate.plan->name == f) m = &candidate;
        }
        Occurrence occ;
        occ.index = seen[f]++;
        occ.final = occ.index + 1 == total[f] && occ.index > 0;
        // A loop is one pass that must wrap onto itself: it never develops.
        const bool again = occ.index > 0 && !s.loop;
        occ.name = again ? f + "_" + std::to_string(occ.index + 1) : f;
        if (occ.index > 0 && s.loop) continue;
        playOrder.push_back(occ.name);
        WriteSection(o, s, h, *m, occ);
    }
    if (s.loop) playOrder = form;
    o << "\nform";
    for (const auto& f : playOrder) o << ' ' << f;
    o << '\n';
    std::string text = o.str();
    return text;
}

std::string ComposeSound(const SoundStyle& s) {
    std::ostringstream o;
    o << "score 1\n# " << s.name << ", a one-shot sound\n";
    o << "id 0\ntitle " << s.name << "\nartist Cadence Studio\noutput sound\nbpm 120\n";
    o << "audio " << s.path << "\n";
    char len[32];
    std::snprintf(len, sizeof len, "%.3f", s.seconds);
    o << "length " << len << "\n";
    int end = 0;
    for (const auto& n : s.notes) end = std::max(end, n.at + n.length);
    const int bars = std::max(1, (end + kBar - 1) / kBar);
    for (size_t i = 0; i < s.notes.size(); ++i) {
        const auto& n = s.notes[i];
        int program = 0;
        for (const auto& [ch, prog] : s.programs) {
            if (ch == n.channel) program = prog;
        }
        o << "part n" << i << " channel " << n.channel << " program " << program << " reverb 30 velocity "
          << n.velocity << "\n";
    }
    o << "section all " << bars << "\n";
    for (size_t i = 0; i < s.notes.size(); ++i) {
        const auto& n = s.notes[i];
        Steps st(static_cast<size_t>(bars) * kBar, ".");
        if (n.channel == 9) {
            o << "  n" << i << ':' << DrumName(n.key) << " 1 ";
            std::string line(static_cast<size_t>(bars) * kBar, '.');
            line[n.at] = 'x';
            o << line << '\n';
            continue;
        }
        st[n.at] = NoteName(n.key);
        for (int k = 1; k < n.length; ++k) st[n.at + k] = "-";
        // Padded with rests to the section's length, so that the note does not repeat.
        st.resize(static_cast<size_t>(bars) * kBar);
        WriteSteps(o, "n" + std::to_string(i), 1, st, 64);
    }
    o << "form all\n";
    return o.str();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ComposeAll() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& s : SongStyles()) out.emplace_back(std::to_string(s.id) + ".score", ComposeSong(s));
    for (const auto& s : SoundStyles()) {
        std::string name = s.name;
        std::replace(name.begin(), name.end(), '/', '_');
        out.emplace_back("sounds/" + name + ".score", ComposeSound(s));
    }
    return out;
}

}  // namespace music
