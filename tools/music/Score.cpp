/*
 * Turns the text of a score into a Score, one line at a time, and refuses it at the first mistake
 * with a message that carries the line number. The parser keeps a current section: lines with
 * known keys set score-wide values, while others are read as steps for that section and need their
 * part defined earlier. Names and paths are checked during the read. Checks that need the whole
 * score, such as whether the form names known sections, wait until the last line. The lookups for
 * drum names, note names and target loudness also serve callers outside the parser.
 */
#include "tools/music/Score.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace music {
namespace {

// Any run of whitespace separates words, a trailing carriage return included, so CRLF text parses
// alike and a blank line gives no words.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The number must fill the whole word: "12x", a leading '+', an empty word and a value too large
// for int all fail. After "12x" `out` already holds 12, so callers must go by the result.
bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ToDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Works on the raw line, not the split words, so that the spacing inside a title survives. The key
// must be the line's first word: the first match is the one cut away.
std::string RestOfLine(const std::string& line, const std::string& key) {
    std::string rest = line.substr(line.find(key) + key.size());
    size_t b = rest.find_first_not_of(" \t");
    size_t e = rest.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
}

// The pointer goes into score.parts and dies when a part is added; the parser only tests it for
// null.
const PartDef* FindPart(const Score& score, const std::string& name) {
    for (const auto& p : score.parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool ParsePart(const std::vector<std::string>& w, PartDef& part, std::string& why) {
    // The keyword and the name make two words and each setting adds two, so a complete line has an
    // even count: "part lead program 80" has four.
    if (w.size() < 2 || w.size() % 2 != 0) {
        why = "part needs a name and key/value pairs";
        return false;
    }
    part.name = w[1];
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        int v = 0;
        if (!ToInt(w[i + 1], v)) {
            why = "not a number: " + w[i + 1];
            return false;
        }
        const std::string& k = w[i];
        // The range is part of each match, so an unknown setting and a value out of range both end
        // in the last branch with the same message. A setting given twice keeps its last value.
        if (k == "channel" && v >= 0 && v < 16)
            part.channel = v;
        else if (k == "program" && v >= 0 && v < 128)
            part.program = v;
        else if (k == "bank" && v >= 0 && v < 129)
            part.bank = v;
        else if (k == "volume" && v >= 0 && v < 128)
            part.volume = v;
        else if (k == "pan" && v >= 0 && v < 128)
            part.pan = v;
        else if (k == "reverb" && v >= 0 && v < 128)
            part.reverb = v;
        else if (k == "velocity" && v > 0 && v < 128)
            part.velocity = v;
        else if (k == "octave" && v >= -3 && v <= 3)
            part.octaveShift = v;
        else {
            why = "bad part setting " + k + " " + w[i + 1];
            return false;
        }
    }
    return true;
}

}  // namespace

// Gives the MIDI percussion key, or -1 for an unknown name, which the parser relies on to refuse a
// drum line.
int DrumKey(const std::string& name) {
    static const std::map<std::string, int> keys = {
        {"kick", 36},   {"rim", 37},     {"snare", 38},  {"clap", 39},  {"snare2", 40}, {"tom3", 41},
        {"hat", 42},    {"tom2", 45},    {"phat", 44},   {"ohat", 46},  {"tom1", 48},   {"crash", 49},
        {"ride", 51},   {"china", 52},   {"bell", 53},   {"tamb", 54},  {"splash", 55}, {"cowbell", 56},
        {"crash2", 57}, {"hbongo", 60},  {"lbongo", 61}, {"conga", 63}, {"shaker", 70}, {"claves", 75},
        {"wood", 76},   {"triangle", 81}};
    auto it = keys.find(name);
    return it == keys.end() ? -1 : it->second;
}

// Turns a letter, an optional '#' or 'b' and an octave from 0 to 8 into a MIDI key, or -1. For
// F#4, F is 5, the sharp makes it 6, and 6 + 12 * 5 = 66. Cb4 gives -1 + 60 = 59, the same key as
// B3.
int NoteKey(const std::string& name) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int key = base[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++key;
        ++i;
    } else if (name[i] == 'b') {
        --key;
        ++i;
    }
    int octave = 0;
    // The bounds test comes first: "C#" has used up the name here and has no octave left to read.
    if (i >= name.size() || !ToInt(name.substr(i), octave) || octave < 0 || octave > 8) return -1;
    int midi = key + 12 * (octave + 1);
    return midi >= 0 && midi < 128 ? midi : -1;
}

// Refuses absolute paths, "." and ".." pieces, doubled slashes and characters beyond letters,
// digits, '_', '-' and '.', so a path in a score cannot name a parent directory.
bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::istringstream in(path);
    std::string piece;
    while (std::getline(in, piece, '/')) {
        if (piece.empty() || piece == "." || piece == "..") return false;
        for (char c : piece) {
            // isalnum is undefined for negative values, which a plain char may hold for non-ASCII
            // bytes, hence the cast.
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
                return false;
        }
    }
    return true;
}

double TargetLoudness(const Score& score) {
    // Zero stands for "not given". A loudness line cannot set it, since the parser takes only -40
    // to -6.
    if (score.loudness != 0) return score.loudness;
    switch (score.output) {
        case OutputKind::Song:
            return kSongLoudness;
        case OutputKind::Loop:
            return kLoopLoudness;
        case OutputKind::Sound:
            return kSoundLoudness;
    }
    return kSongLoudness;
}

bool ParseScore(const std::string& text, Score& score, std::string& error) {
    // Starting afresh means nothing carries over from an earlier parse. After a failure the score
    // holds whatever was read up to the bad line.
    score = Score{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Points into score.sections, or is null while no section is open. Part and form lines close
    // the section; settings such as bpm leave it open.
    Section* section = nullptr;
    bool sawHeader = false;
    // Always returns false, so a caller can report and leave in one statement. Errors found after
    // the loop carry the number of the last line.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A comment starts at a '#' that begins a word; sharps (F#4) stay.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                // Cutting the line itself, before the split, keeps the comment out of titles and
                // artists too, which are read from the raw line.
                line.resize(i);
                break;
            }
        }
        auto w = SplitWords(line);
        if (w.empty()) continue;
        const std::string& key = w[0];
        if (!sawHeader) {
            if (key != "score" || w.size() != 2 || w[1] != "1") return fail("expected 'score 1'");
            sawHeader = true;
            continue;
        }
        if (key == "id" && w.size() == 2) {
            if (!ToInt(w[1], score.id) || score.id < 0) return fail("bad id");
        } else if (key == "title") {
            score.title = RestOfLine(line, "title");
        } else if (key == "artist") {
            score.artist = RestOfLine(line, "artist");
        } else if (key == "output" && w.size() == 2) {
            if (w[1] == "song")
                score.output = OutputKind::Song;
            else if (w[1] == "loop")
                score.output = OutputKind::Loop;
            else if (w[1] == "sound")
                score.output = OutputKind::Sound;
            else
                return fail("output is song, loop or sound");
        } else if (key == "bpm" && w.size() == 2) {
            if (!ToDouble(w[1], score.bpm) || score.bpm < 20 || score.bpm > 400) return fail("bad bpm");
        } else if (key == "meter" && w.size() == 2) {
            if (!ToInt(w[1], score.beatsPerBar) || score.beatsPerBar < 1 || score.beatsPerBar > 12)
                return fail("bad meter");
        } else if (key == "swing" && w.size() == 2) {
            if (!ToInt(w[1], score.swingUnits) || score.swingUnits < 16 || score.swingUnits > 24)
                return fail("swing is where the second eighth falls, 16 (straight) to 24 units");
        } else if (key == "audio" && w.size() == 2) {
            if (!IsSafeRelativePath(w[1])) return fail("audio path must be a plain relative path");
            score.audioPath = w[1];
        } else if (key == "chart" && w.size() == 2 && section == nullptr) {
            // Outside a section "chart" takes a path; inside one the same word introduces chart
            // steps, handled further down.
            if (!IsSafeRelativePath(w[1])) return fail("chart path must be a plain relative path");
            score.chartPath = w[1];
        } else if (key == "length" && w.size() == 2) {
            if (!ToDouble(w[1], score.lengthSeconds) || score.lengthSeconds <= 0 || score.lengthSeconds > 30)
                return fail("bad length");
        } else if (key == "loudness" && w.size() == 2) {
            if (!ToDouble(w[1], score.loudness) || score.loudness < -40 || score.loudness > -6)
                return fail("loudness is in LUFS, from -40 to -6");
        } else if (key == "fade" && w.size() == 2) {
            if (!ToInt(w[1], score.fadeUnits) || score.fadeUnits < 0) return fail("bad fade");
        } else if (key == "part") {
            PartDef part;
            std::string why;
            if (!ParsePart(w, part, why)) return fail(why);
            if (FindPart(score, part.name)) return fail("part defined twice: " + part.name);
            score.parts.push_back(part);
            section = nullptr;
        } else if (key == "section") {
            Section s;
            if (w.size() != 3 || !ToInt(w[2], s.bars) || s.bars < 1 || s.bars > 64)
                return fail("section needs a name and a bar count");
            s.name = w[1];
            for (const auto& other : score.sections) {
                if (other.name == s.name) return fail("section defined twice: " + s.name);
            }
            score.sections.push_back(s);
            // Adding a section may move the earlier ones, so the pointer is taken again after each
            // push.
            section = &score.sections.back();
        } else if (key == "form") {
            if (w.size() < 2) return fail("empty form");
            // A later form line replaces an earlier one. The names are not checked yet, so a form
            // may come before its sections.
            score.form.assign(w.begin() + 1, w.end());
            section = nullptr;
        } else if (section != nullptr) {
            if (w.size() < 3) return fail("a line needs a target, a step and steps");
            int step = 0;
            if (!ToInt(w[1], step) || step < 1 || step > 512) return fail("bad step " + w[1]);
            std::vector<std::string> tokens(w.begin() + 2, w.end());
            if (key == "chart") {
                // Chart lines in a section are joined into one run of steps, which can have only
                // one step length.
                if (!section->chart.empty() && section->chartStep != step)
                    return fail("chart step changes inside a section");
                section->chartStep = step;
                for (const auto& t : tokens) {
                    for (char c : t) {
                        if (std::string(".-xBCDEF").find(c) == std::string::npos)
                            return fail(std::string("bad chart step '") + c + "'");
                        // Each character is one step, so spaces only group them: "x... B..." gives
                        // eight entries.
                        section->chart.emplace_back(1, c);
                    }
                }
                continue;
            }
            Line l;
            l.step = step;
            size_t colon = key.find(':');
            // "drums:kick" splits into part and drum. Without a colon, find gives npos and the
            // whole key is the part name.
            l.part = key.substr(0, colon);
            if (!FindPart(score, l.part)) return fail("unknown part " + l.part);
            if (colon != std::string::npos) {
                l.drum = key.substr(colon + 1);
                if (DrumKey(l.drum) < 0) return fail("unknown drum " + l.drum);
                for (const auto& t : tokens) {
                    for (char c : t) {
                        if (std::string(".xXo").find(c) == std::string::npos)
                            return fail(std::string("bad drum step '") + c + "'");
                        l.tokens.emplace_back(1, c);
                    }
                }
            } else {
                for (const auto& t : tokens) {
                    if (t != "." && t != "-") {
                        std::string stack = t;
                        // One closing mark is taken off a copy for checking, while the stored
                        // token keeps it: "C4+E4!" is checked as C4 and E4.
                        if (stack.back() == '!' || stack.back() == '\'') stack.pop_back();
                        std::istringstream notes(stack);
                        std::string n;
                        while (std::getline(notes, n, '+')) {
                            if (NoteKey(n) < 0) return fail("bad note " + t);
                        }
                    }
                    l.tokens.push_back(t);
                }
            }
            // A second line for the same target continues the first.
            bool merged = false;
            // Part and drum together make the target, so a part's drums each keep their own line.
            // Two lines of eight tokens for one target become a single line of sixteen.
            for (auto& prev : section->lines) {
                if (prev.part == l.part && prev.drum == l.drum) {
                    if (prev.step != l.step) return fail("step changes inside a section");
                    prev.tokens.insert(prev.tokens.end(), l.tokens.begin(), l.tokens.end());
                    merged = true;
                }
            }
            if (!merged) section->lines.push_back(l);
        } else {
            return fail("unexpected '" + key + "'");
        }
    }
    if (!sawHeader) return fail("empty score");
    if (score.audioPath.empty()) return fail("no audio path");
    if (score.form.empty()) return fail("no form");
    // Checked only now, when all sections are known, so the order of form and section lines is
    // free.
    for (const auto& name : score.form) {
        bool found = false;
        for (const auto& s : score.sections) found = found || s.name == name;
        if (!found) return fail("form names an unknown section: " + name);
    }
    // RenderMix takes a sound's end from this length, and zero would leave it an empty range. The
    // test waits until here because output and length may come in either order.
    if (score.output == OutputKind::Sound && score.lengthSeconds <= 0) return fail("no length");
    if (score.output != OutputKind::Song && !score.chartPath.empty()) return fail("only songs have charts");
    return true;
}

}  // namespace music
