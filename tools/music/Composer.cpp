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

Steps ChordBar(const SongStyle& s, const Harmony& h, int degree, Kind kind) {
    std::vector<int> tones;
    for (int t : h.Chord(degree)) {
        int key = s.root + t;
        while (key < 55) key += 12;
        while (key > 67) key -= 12;
        tones.push_back(key);
    }
    std::sort(tones.begin(), tones.end());
    std::string stack;
    for (int t : tones) stack += (stack.empty() ? "" : "+") + NoteName(t);
    int rootKey = s.root + h.Degree(degree) % 12 - 12;
    while (rootKey < 40) rootKey += 12;
    std::string power = NoteName(rootKey) + "+" + NoteName(rootKey + 7) + "+" + NoteName(rootKey + 12);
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
    const bool fine = BpmValue(s.grid) < 125 && sec.kind == Kind::Chorus;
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
            if (fine && !strong && rnd.Chance(0.25)) {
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

std::string ComposeSong(const SongStyle& s) {
    Random rnd(static_cast<uint64_t>(s.id) * 7919 + 17);
    Harmony h{s};
    std::ostringstream o;
    o << "score 1\n";
    o << "# " << s.title << " by " << s.artist << ", written by the composer (seed " << s.id << ")\n";
    o << "id " << s.id << "\ntitle " << s.title << "\nartist " << s.artist << "\n";
    o << "output " << (s.loop ? "loop" : "song") << "\n";
    o << "bpm " << Bpm(s.grid) << "\nmeter 4\n";
    o << "audio " << s.audio << "/mp3/" << s.id << ".mp3\n";
    if (!s.loop) o << "chart assets/Json/song/" << s.id << "_all.json\nfade 32\n";
    o << "part drums channel 9 program " << s.kit << " volume 100 reverb 30 velocity 96\n";
    o << "part bass channel 0 program " << s.bassProgram << " volume 104 reverb 20 velocity 96\n";
    o << "part chords channel 1 program " << s.chordProgram << " volume 74 pan 48 reverb 60 velocity 80\n";
    o << "part lead channel 2 program " << s.leadProgram << " volume 100 pan 76 reverb 50 velocity 100\n";

    const std::vector<SectionPlan> sections = PlanSections(s, rnd);
    const std::vector<std::string> form = Form(s);
    for (const auto& sec : sections) {
        o << "\nsection " << sec.name << ' ' << sec.bars << '\n';
        // Drums: one bar, repeated; a crash on the section's first beat.
        std::vector<DrumLine> drums = DrumPattern(s.drums, sec.kind);
        if (s.loop) drums = DrumPattern(s.drums, Kind::Intro);
        for (const auto& d : drums) o << "  drums:" << DrumName(d.key) << " 8 " << d.bar << '\n';
        if (!s.loop && sec.kind != Kind::Verse) {
            o << "  drums:crash 128 x";
            for (int b = 1; b < sec.bars; ++b) o << " .";
            o << '\n';
        }
        Steps bass, chords;
        for (int bar = 0; bar < sec.bars; ++bar) {
            int degree = sec.chords[bar % sec.chords.size()];
            bool last = sec.kind == Kind::Outro && bar == sec.bars - 1;
            Steps b = BassBar(s, h, degree, rnd), c = ChordBar(s, h, degree, sec.kind);
            if (last) {
                // The song ends on a held tonic.
                b.assign(kStepsPerBar, "-");
                c.assign(kStepsPerBar, "-");
                b[0] = BassBar(s, h, 0, rnd)[0];
                c[0] = ChordBar(s, h, 0, Kind::Outro)[0];
                if (c[0] == "-" || c[0] == ".") c[0] = NoteName(s.root);
            }
            bass.insert(bass.end(), b.begin(), b.end());
            chords.insert(chords.end(), c.begin(), c.end());
        }
        WriteSteps(o, "bass", kSixteenth, bass, 16);
        WriteSteps(o, "chords", kSixteenth, chords, 16);
        std::vector<LeadNote> lead = LeadPart(s, h, sec, rnd);
        if (s.loop) {
            for (auto& n : lead) n.length = std::max(n.length, 2);
        }
        Steps leadSteps(static_cast<size_t>(sec.bars) * kStepsPerBar, ".");
        for (const auto& n : lead) {
            if (n.step >= static_cast<int>(leadSteps.size())) continue;
            leadSteps[n.step] = NoteName(n.key);
            for (int i = 1; i < n.length && n.step + i < static_cast<int>(leadSteps.size()); ++i)
                leadSteps[n.step + i] = "-";
        }
        if (!lead.empty()) WriteSteps(o, "lead", kSixteenth, leadSteps, 16);
        if (s.loop) continue;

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
            if (s.holds && lengthSteps >= 8) {
                held = lengthSteps - 2;
                for (int i = 1; i < held && step + i < total; ++i) chart[step + i] = '-';
                chart[step] = 'E';
            }
            lastEnd = step + std::max(held, 1) - 1;
            if (held == 0) lastEnd = step;
        };
        if (!lead.empty()) {
            for (const auto& n : lead) place(n.step, n.length, 'C');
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
        for (int bar = 0; bar < sec.bars; ++bar) {
            o << "  chart 8 " << chart.substr(static_cast<size_t>(bar) * kStepsPerBar, kStepsPerBar) << '\n';
        }
    }
    o << "\nform";
    for (const auto& f : form) o << ' ' << f;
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
