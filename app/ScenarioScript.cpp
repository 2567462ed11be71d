#include "app/ScenarioScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/core/Clock.h"

namespace app {
namespace {

struct Token {
    std::string text;
    // Kept because quoting changes the meaning: a quoted word never matches a keyword, a
    // comparison sign or an X,Y point, and a quoted save value is compared as text.
    bool quoted = false;
};

// Thrown inside the parser only; becomes "FILE:LINE: message".
struct LineError {
    std::string message;
};

// Splits a line into words; "…" is one word (\" and \\ inside); # outside quotes ends it.
std::vector<Token> Tokenize(std::string_view line, std::string& withoutComment) {
    std::vector<Token> tokens;
    size_t i = 0;
    // Stays at the full length unless a comment is met, so the trimmed copy made at the end drops
    // the comment but keeps quotes and escapes as written.
    size_t end = line.size();
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A # inside quotes never gets here, because the quoted branch below consumes it. One that
        // touches an unquoted word ends that word first, then is seen here on the next turn: `tap
        // A/B#note` yields `tap` and `A/B`.
        if (c == '#') {
            end = i;
            break;
        }
        Token t;
        // Quotes open a text only at the start of a word; in the middle of an unquoted word they
        // are ordinary characters. An empty pair still yields a token, which is how an empty
        // expected text can be written.
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // The bounds test keeps a backslash at the very end of the line from reading past
                // it; that backslash is added as it is and the text is then reported as not
                // closed. `\n` gives a line break, and any other escaped character stands for
                // itself.
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    t.text += e == 'n' ? '\n' : e;
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) throw LineError{"a quoted text is not closed (a \" is missing)"};
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') {
                t.text += line[i++];
            }
        }
        tokens.push_back(std::move(t));
    }
    std::string_view kept = line.substr(0, end);
    while (!kept.empty() && std::isspace(static_cast<unsigned char>(kept.back()))) kept.remove_suffix(1);
    while (!kept.empty() && std::isspace(static_cast<unsigned char>(kept.front()))) kept.remove_prefix(1);
    withoutComment = std::string(kept);
    return tokens;
}

// Succeeds only when the whole text is a number: `1.5x` stops early and fails. from_chars also
// reads `inf` and `nan`, which the isfinite test turns away. `out` may have been written even when
// the result is false.
bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

template <typename T>
bool ParseInt(std::string_view text, T& out) {
    // from_chars takes a minus but no plus, so the plus is removed first to let `+8` parse. The
    // whole rest must be digits that fit T; a value too large for T is a failure rather than being
    // cut down.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// bytes of non-ASCII text can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads the words of one step from left to right.
class Words {
  public:
    explicit Words(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool AtEnd() const { return next_ >= tokens_.size(); }
    // Points into the word list, which does not change after construction, so the pointer stays
    // good while this object lives. Null at the end of the line.
    const Token* Peek() const { return AtEnd() ? nullptr : &tokens_[next_]; }
    // `word` must be given in lower case, since only the script's side is lowered. Quoted words
    // are refused, so a text that happens to read "within" is not mistaken for the keyword.
    bool PeekIs(std::string_view word) const {
        const Token* t = Peek();
        return t && !t->quoted && Lower(t->text) == word;
    }
    // `what` completes the message "missing …", so callers pass the name of the word they want,
    // often followed by the usage line.
    Token Take(std::string_view what) {
        if (AtEnd()) throw LineError{"missing " + std::string(what)};
        return tokens_[next_++];
    }
    void Expect(std::string_view word, std::string_view usage) {
        if (!PeekIs(word)) throw LineError{"expected '" + std::string(word) + "': " + std::string(usage)};
        ++next_;
    }
    // Moves on only when the word matches, so optional parts can be tried one after another
    // without losing the current word.
    bool Accept(std::string_view word) {
        if (!PeekIs(word)) return false;
        ++next_;
        return true;
    }
    // To be called after a step's last word; without it, leftover words would be dropped silently
    // and a misspelt option would go unnoticed.
    void End(std::string_view usage) {
        if (!AtEnd()) {
            throw LineError{"unexpected '" + tokens_[next_].text + "' at the end: " + std::string(usage)};
        }
    }

  private:
    std::vector<Token> tokens_;
    size_t next_ = 0;
};

// "2s", "2 s", "0.5 seconds", "500ms", "30 frames", "1 frame".
ScenarioDuration TakeDuration(Words& w, bool framesAllowed, std::string_view usage) {
    Token t = w.Take("a length of time: " + std::string(usage));
    std::string text = Lower(t.text);
    size_t split = 0;
    while (split < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[split])) || text[split] == '.')) {
        ++split;
    }
    std::string number = text.substr(0, split);
    std::string unit = text.substr(split);
    if (unit.empty() && !w.AtEnd() && !w.Peek()->quoted) unit = Lower(w.Take("a unit").text);
    double amount = 0.0;
    if (!ParseDouble(number, amount) || amount < 0.0) {
        throw LineError{"'" + t.text + "' is not a length of time: " + std::string(usage)};
    }
    if (unit.empty()) {
        throw LineError{"'" + t.text + "' needs a unit (" +
                        std::string(framesAllowed ? "s, ms or frames" : "s or ms") +
                        "): " + std::string(usage)};
    }
    const auto seconds = [&](double value) -> ScenarioDuration {
        if (value > kMaxScenarioSeconds) {
            throw LineError{"'" + t.text + "' is longer than a day of game time: " + std::string(usage)};
        }
        return {value, false};
    };
    if (unit == "s" || unit == "sec" || unit == "second" || unit == "seconds") return seconds(amount);
    if (unit == "ms") return seconds(amount / 1000.0);
    if (framesAllowed && (unit == "frame" || unit == "frames")) {
        if (std::trunc(amount) != amount)
            throw LineError{"a count of frames is a whole number, not " + number};
        if (amount > static_cast<double>(kMaxScenarioFrames)) {
            throw LineError{"'" + number + " frames' is more than --frames takes (" +
                            std::to_string(kMaxScenarioFrames) + ")"};
        }
        return {amount, true};
    }
    throw LineError{"'" + unit + "' is not a unit of time here (" +
                    std::string(framesAllowed ? "s, ms or frames" : "s or ms") + "): " + std::string(usage)};
}

// Callers pass the step's own default as `fallback`, so the defaults live in the step structs
// alone. Frames are not allowed, which makes the result always seconds.
double TakeWithin(Words& w, double fallback, std::string_view usage) {
    if (!w.Accept("within")) return fallback;
    return TakeDuration(w, false, usage).amount;
}

// "x,y" in canvas units, or a node path.
ScenarioTarget TakeTarget(Words& w, std::string_view what) {
    Token t = w.Take(what);
    ScenarioTarget target;
    // An unquoted word is a point only if both sides of its first comma are complete numbers:
    // `360,640` gives the point (360, 640) with an empty path. Otherwise it falls through and is a
    // path, so a node name with a comma still works. The point has to be one word, without a space
    // after the comma.
    if (!t.quoted) {
        size_t comma = t.text.find(',');
        double x = 0.0;
        double y = 0.0;
        if (comma != std::string::npos && ParseDouble(t.text.substr(0, comma), x) &&
            ParseDouble(t.text.substr(comma + 1), y)) {
            target.point = {static_cast<float>(x), static_cast<float>(y)};
            return target;
        }
    }
    target.path = t.text;
    return target;
}

std::string TakePath(Words& w, std::string_view usage) {
    Token t = w.Take("a node path: " + std::string(usage));
    return t.text;
}

GameState TakeState(Words& w, std::string_view usage) {
    Token t = w.Take("a game state: " + std::string(usage));
    if (auto s = ParseGameState(t.text)) return *s;
    std::string names;
    // Relies on the states being numbered without gaps from 0 to Account. A state added after
    // Account needs this bound changed, and the one in ParseGameState with it.
    for (int i = 0; i <= static_cast<int>(GameState::Account); ++i) {
        if (!names.empty()) names += ", ";
        names += GameStateName(static_cast<GameState>(i));
    }
    throw LineError{"'" + t.text + "' is not a game state (" + names + ")"};
}

// "2026-12-24" + "09:30[:15]", or "2026-12-24T09:30[:15][Z]".
int64_t TakeUtcTime(Words& w, std::string_view usage) {
    Token first = w.Take("a date: " + std::string(usage));
    std::string date = first.text;
    std::string time;
    // With a capital T, date and time share one word and a closing Z is dropped. Otherwise the
    // next word is the time, unless it is `utc`, which must be left for the Accept below; `clock
    // 2026-12-24 utc` thus has no time part.
    if (size_t t = date.find('T'); t != std::string::npos) {
        time = date.substr(t + 1);
        date = date.substr(0, t);
        if (!time.empty() && (time.back() == 'Z' || time.back() == 'z')) time.pop_back();
    } else if (!w.AtEnd() && !w.PeekIs("utc")) {
        time = w.Take("a time").text;
    }
    w.Accept("utc");
    platform::DateTime d;
    char tail = 0;
    // The extra %c catches anything after the day: `2026-12-24x` fills four fields instead of
    // three and is refused.
    if (std::sscanf(date.c_str(), "%d-%d-%d%c", &d.year, &d.month, &d.day, &tail) != 3) {
        throw LineError{"'" + date + "' is not a date YYYY-MM-DD: " + std::string(usage)};
    }
    if (!time.empty()) {
        // Two fields mean hours and minutes, and leave the second as DateTime initialised it;
        // three include the seconds.
        int n = std::sscanf(time.c_str(), "%d:%d:%d%c", &d.hour, &d.minute, &d.second, &tail);
        if (n != 2 && n != 3)
            throw LineError{"'" + time + "' is not a time HH:MM[:SS]: " + std::string(usage)};
    }
    // February has 29 days here whatever the year; leap years are settled by the round trip
    // further down. The month is tested before the table is indexed, and the order of the || terms
    // must keep it so.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1970 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > kDays[d.month - 1] || d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 ||
        d.second < 0 || d.second > 59) {
        throw LineError{"'" + first.text + (time.empty() ? "" : " " + time) +
                        "' is not a real date and time"};
    }
    const int64_t seconds = platform::UtcToUnix(d);
    // Converting back and comparing the day finds dates that do not exist in that year: 29
    // February 2027 is refused if it comes back as 1 March.
    if (platform::UtcDateTime(seconds).day != d.day) throw LineError{"'" + date + "' is not a real date"};
    return seconds * 1000;
}

// "1d 2h 30m 10s", "3 days", "-1h".
int64_t TakeClockShift(Words& w, std::string_view usage) {
    int64_t total = 0;
    bool any = false;
    while (!w.AtEnd()) {
        Token t = w.Take("an amount");
        std::string text = Lower(t.text);
        size_t split = 0;
        if (split < text.size() && (text[split] == '-' || text[split] == '+')) ++split;
        while (split < text.size() && std::isdigit(static_cast<unsigned char>(text[split]))) ++split;
        std::string number = text.substr(0, split);
        std::string unit = text.substr(split);
        if (unit.empty() && !w.AtEnd()) unit = Lower(w.Take("a unit").text);
        int64_t n = 0;
        if (!ParseInt(number, n))
            throw LineError{"'" + t.text + "' is not a whole amount: " + std::string(usage)};
        int64_t unitMs = 0;
        if (unit == "d" || unit == "day" || unit == "days") unitMs = 86400000;
        if (unit == "h" || unit == "hour" || unit == "hours") unitMs = 3600000;
        if (unit == "m" || unit == "min" || unit == "minute" || unit == "minutes") unitMs = 60000;
        if (unit == "s" || unit == "second" || unit == "seconds") unitMs = 1000;
        if (unitMs == 0) throw LineError{"'" + unit + "' is not d, h, m or s: " + std::string(usage)};
        // Checked before multiplying: a shift past every date a clock step can set is refused,
        // never wrapped round.
        if (n > kLatestScenarioClockMs / unitMs || n < -kLatestScenarioClockMs / unitMs ||
            std::abs(total + n * unitMs) > kLatestScenarioClockMs) {
            std::string shift = "'" + number;
            shift += unit;
            throw LineError{shift + "' moves the clock past the years 1970 to 9999: " + std::string(usage)};
        }
        total += n * unitMs;
        any = true;
    }
    if (!any) throw LineError{"missing an amount: " + std::string(usage)};
    return total;
}

// "UTC", "UTC+8", "+8", "-03:30", "+05:45".
int TakeZone(Words& w, std::string_view usage) {
    Token t = w.Take("an offset from UTC: " + std::string(usage));
    std::string text = t.text;
    // The prefix is compared in lower case but cut from the original, so `utc+8` and `GMT+8` both
    // leave `+8`. If nothing is left, the offset is 0.
    if (Lower(text).rfind("utc", 0) == 0 || Lower(text).rfind("gmt", 0) == 0) text = text.substr(3);
    if (text.empty()) return 0;
    int sign = 1;
    if (text[0] == '+' || text[0] == '-') {
        // The sign is kept apart from the hours so that it covers the minutes too: `-03:30` gives
        // -(3 * 60 + 30) = -210, and `-00:30` gives -30, which a sign on zero hours would lose.
        sign = text[0] == '-' ? -1 : 1;
        text = text.substr(1);
    } else {
        throw LineError{"'" + t.text + "' needs a sign (+8, -03:30): " + std::string(usage)};
    }
    int hours = 0;
    int minutes = 0;
    size_t colon = text.find(':');
    bool ok = colon == std::string::npos
                  ? ParseInt(text, hours)
                  : ParseInt(text.substr(0, colon), hours) && ParseInt(text.substr(colon + 1), minutes);
    const int offset = sign * (hours * 60 + minutes);
    // A second sign, as in `+-3`, parses as negative hours and is caught by `hours < 0`. The
    // limits are -720 and +840 minutes, both included.
    if (!ok || hours < 0 || minutes < 0 || minutes > 59 || offset < -12 * 60 || offset > 14 * 60) {
        throw LineError{"'" + t.text + "' is not an offset from UTC between -12:00 and +14:00"};
    }
    return offset;
}

CompareOp TakeOp(Words& w, std::string_view usage) {
    Token t = w.Take("a comparison (=, !=, <, <=, >, >=): " + std::string(usage));
    // Words are split at spaces only, so the sign must stand by itself: `userData.goldCount=300`
    // is a single word and never reaches this test as a comparison.
    if (!t.quoted) {
        if (t.text == "=" || t.text == "==") return CompareOp::Equal;
        if (t.text == "!=") return CompareOp::NotEqual;
        if (t.text == "<") return CompareOp::Less;
        if (t.text == "<=") return CompareOp::LessEqual;
        if (t.text == ">") return CompareOp::Greater;
        if (t.text == ">=") return CompareOp::GreaterEqual;
    }
    throw LineError{"'" + t.text + "' is not a comparison (=, !=, <, <=, >, >=): " + std::string(usage)};
}

// "=" (false) or "contains" (true).
bool TakeTextMatch(Words& w, std::string_view usage) {
    if (w.Accept("contains")) return true;
    if (w.Accept("=") || w.Accept("==")) return false;
    throw LineError{std::string("expected '=' or 'contains': ") + std::string(usage)};
}

// A clip's name, or "none" (empty).
std::string TakeMusicName(Words& w, std::string_view usage) {
    Token name = w.Take("a clip's name or none: " + std::string(usage));
    return !name.quoted && Lower(name.text) == "none" ? std::string() : name.text;
}

constexpr std::string_view kTapUsage = "tap PATH|X,Y [within S]";
constexpr std::string_view kDragUsage = "drag FROM to TO [over 0.5s|over 20 frames]";
constexpr std::string_view kWaitUsage =
    "wait 30 frames | wait 2s | wait until visible|hidden PATH [within S] | wait until state STATE [within "
    "S] | wait until music NAME|none [within S]";
constexpr std::string_view kClockUsage = "clock 2026-12-24 09:30[:00] | clock advance 1d 2h 30m";
constexpr std::string_view kZoneUsage = "zone +8 | zone -03:30 | zone UTC";
constexpr std::string_view kCheckUsage =
    "check text PATH = \"…\" | check text PATH contains \"…\" | check save FILE.FIELD = VALUE | "
    "check state STATE | check visible PATH | check hidden PATH | check music NAME|none | "
    "check layout [all languages]";

ScenarioAction ParseCheck(Words& w) {
    Token kind = w.Take("what to check: " + std::string(kCheckUsage));
    const std::string k = kind.quoted ? std::string() : Lower(kind.text);
    if (k == "text") {
        constexpr std::string_view usage = "check text PATH = \"…\" | check text PATH contains \"…\"";
        CheckTextStep s;
        s.path = TakePath(w, usage);
        s.contains = TakeTextMatch(w, usage);
        s.expected = w.Take("the expected text: " + std::string(usage)).text;
        w.End(usage);
        return s;
    }
    if (k == "save") {
        constexpr std::string_view usage =
            "check save FILE.FIELD = VALUE (check save userData.goldCount = 300)";
        CheckSaveStep s;
        s.field = w.Take("a save field: " + std::string(usage)).text;
        if (s.field.find('.') == std::string::npos) {
            throw LineError{"'" + s.field + "' names no field: " + std::string(usage)};
        }
        s.op = TakeOp(w, usage);
        Token value = w.Take("the expected value: " + std::string(usage));
        s.expected = value.text;
        s.expectedIsText = value.quoted;
        w.End(usage);
        return s;
    }
    if (k == "state") {
        CheckStateStep s{TakeState(w, "check state STATE")};
        w.End("check state STATE");
        return s;
    }
    if (k == "visible" || k == "hidden") {
        CheckVisibleStep s{TakePath(w, "check visible|hidden PATH"), k == "visible"};
        w.End("check visible|hidden PATH");
        return s;
    }
    if (k == "music") {
        constexpr std::string_view usage = "check music NAME|none (check music 2209)";
        CheckMusicStep s{TakeMusicName(w, usage)};
        w.End(usage);
        return s;
    }
    if (k == "layout") {
        CheckLayoutStep s;
        if (w.Accept("all")) {
            w.Expect("languages", "check layout [all languages]");
            s.allLanguages = true;
        }
        w.End("check layout [all languages]");
        return s;
    }
    throw LineError{"'" + kind.text + "' is nothing to check: " + std::string(kCheckUsage)};
}

ScenarioAction ParseStep(Words& w) {
    Token verb = w.Take("a step");
    const std::string v = verb.quoted ? std::string() : Lower(verb.text);
    if (v == "tap") {
        TapStep s;
        s.target = TakeTarget(w, "what to tap: " + std::string(kTapUsage));
        s.within = TakeWithin(w, s.within, kTapUsage);
        w.End(kTapUsage);
        return s;
    }
    if (v == "drag") {
        DragStep s;
        s.from = TakeTarget(w, "where the drag starts: " + std::string(kDragUsage));
        w.Expect("to", kDragUsage);
        s.to = TakeTarget(w, "where the drag ends: " + std::string(kDragUsage));
        if (w.Accept("over")) s.over = TakeDuration(w, true, kDragUsage);
        if (s.over.frames && s.over.amount < 1.0) throw LineError{"a drag lasts at least 1 frame"};
        w.End(kDragUsage);
        return s;
    }
    if (v == "wait") {
        if (w.Accept("until")) {
            WaitUntilStep s;
            if (w.Accept("visible")) {
                s.what = WaitUntilStep::What::Visible;
                s.path = TakePath(w, kWaitUsage);
            } else if (w.Accept("hidden")) {
                s.what = WaitUntilStep::What::Hidden;
                s.path = TakePath(w, kWaitUsage);
            } else if (w.Accept("state")) {
                s.what = WaitUntilStep::What::State;
                s.state = TakeState(w, kWaitUsage);
            } else if (w.Accept("music")) {
                s.what = WaitUntilStep::What::Music;
                s.text = TakeMusicName(w, kWaitUsage);
            } else if (w.Accept("text")) {
                s.what = WaitUntilStep::What::Text;
                s.path = TakePath(w, kWaitUsage);
                s.contains = TakeTextMatch(w, kWaitUsage);
                s.text = w.Take("the text: " + std::string(kWaitUsage)).text;
            } else {
                throw LineError{"wait until what? " + std::string(kWaitUsage)};
            }
            s.within = TakeWithin(w, s.within, kWaitUsage);
            w.End(kWaitUsage);
            return s;
        }
        WaitStep s{TakeDuration(w, true, kWaitUsage)};
        w.End(kWaitUsage);
        return s;
    }
    if (v == "clock") {
        if (w.Accept("advance")) return ClockAdvanceStep{TakeClockShift(w, kClockUsage)};
        ClockSetStep s{TakeUtcTime(w, kClockUsage)};
        w.End(kClockUsage);
        return s;
    }
    if (v == "zone") {
        ZoneStep s{TakeZone(w, kZoneUsage)};
        w.End(kZoneUsage);
        return s;
    }
    if (v == "language") {
        Token name = w.Take("a language: language German");
        auto language = FindInterfaceLanguage(name.text);
        if (!language) {
            std::string names;
            for (const InterfaceLanguage& l : InterfaceLanguages()) {
                if (!names.empty()) names += ", ";
                names += std::string(l.column);
            }
            throw LineError{"'" + name.text + "' is not an interface language (" + names + ")"};
        }
        w.End("language NAME");
        return LanguageStep{*language};
    }
    if (v == "check") return ParseCheck(w);
    if (v == "screenshot") {
        ScreenshotStep s{w.Take("a file: screenshot FILE.png").text};
        w.End("screenshot FILE.png");
        return s;
    }
    if (v == "song") {
        Token id = w.Take("a song id: song 2209");
        SongStep s;
        if (!ParseInt(id.text, s.songId) || s.songId <= 0) {
            throw LineError{"'" + id.text + "' is not a song id: song 2209"};
        }
        w.End("song ID");
        return s;
    }
    if (v == "autoplay") {
        AutoplayStep s;
        if (w.Accept("on")) {
            s.on = true;
        } else if (w.Accept("off")) {
            s.on = false;
        } else {
            throw LineError{"autoplay on | autoplay off"};
        }
        w.End("autoplay on|off");
        return s;
    }
    if (v == "key") {
        constexpr std::string_view kKeyUsage = "key Escape | key Left|Right|Up|Down for 0.5s";
        KeyStep s;
        const std::string name = Lower(w.Take("a key: " + std::string(kKeyUsage)).text);
        if (name == "escape") {
            s.key = KeyStep::Key::Escape;
        } else if (name == "left") {
            s.key = KeyStep::Key::Left;
        } else if (name == "right") {
            s.key = KeyStep::Key::Right;
        } else if (name == "up") {
            s.key = KeyStep::Key::Up;
        } else if (name == "down") {
            s.key = KeyStep::Key::Down;
        } else {
            throw LineError{"'" + name + "' is no key of a walk: " + std::string(kKeyUsage)};
        }
        if (s.key != KeyStep::Key::Escape) {
            w.Expect("for", kKeyUsage);
            s.hold = TakeDuration(w, true, kKeyUsage);
        }
        w.End(kKeyUsage);
        return s;
    }
    throw LineError{
        "unknown step '" + verb.text +
        "' (steps: tap, drag, wait, clock, zone, language, check, screenshot, song, autoplay, key)"};
}

}  // namespace

std::string_view CompareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "=";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
    }
    // Reached only by a value outside the enum, but needed so that every path returns something.
    return "=";
}

std::optional<GameState> ParseGameState(std::string_view name) {
    // Both sides are lowered, so `wind` finds Wind. The result is none when no name matches in
    // full.
    const std::string wanted = Lower(name);
    for (int i = 0; i <= static_cast<int>(GameState::Account); ++i) {
        const auto s = static_cast<GameState>(i);
        if (Lower(GameStateName(s)) == wanted) return s;
    }
    return std::nullopt;
}

std::optional<Scenario> ParseScenario(std::string_view text, const std::string& file, std::string& error) {
    Scenario scenario;
    scenario.file = file;
    int lineNo = 0;
    size_t start = 0;
    // `<=` lets an empty text, or the empty piece after a final line break, pass through once as a
    // blank line. In "tap A\nwait 1s" (13 characters) the break is at 5, the second line starts at
    // 6 and ends at 13, and `start` becomes 14, which ends the loop.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Counted before blank and comment lines are skipped, so the numbers in messages agree
        // with those in a text editor.
        ++lineNo;
        // Has to move on before the try block, because the `continue` for an empty line skips the
        // rest of the loop body and would otherwise read the same line forever.
        start = nl + 1;
        try {
            std::string kept;
            std::vector<Token> tokens = Tokenize(line, kept);
            if (tokens.empty()) continue;
            Words words(std::move(tokens));
            // The step keeps its line number and text along with the action, so that a failure
            // while playing can still be traced to the script.
            ScenarioStep step{lineNo, kept, ParseStep(words)};
            scenario.steps.push_back(std::move(step));
        } catch (const LineError& e) {
            // Steps already parsed are thrown away with the local scenario, so the caller gets
            // either the whole script or none of it. A script with only comments is no error and
            // yields a scenario without steps.
            error = file + ":" + std::to_string(lineNo) + ": " + e.message;
            return std::nullopt;
        }
        if (nl == text.size()) break;
    }
    return scenario;
}

std::optional<Scenario> LoadScenario(const std::filesystem::path& path, std::string& error) {
    // Only a plain file is read, and only so much of it: a folder, a device that never ends
    // or a pipe that never closes is refused before it is opened.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = path.string() + ": cannot read the scenario";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = path.string() + ": the scenario is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot read the scenario";
        return std::nullopt;
    }
    std::string text(kMaxScenarioBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        error = path.string() + ": cannot read the scenario";
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScenarioBytes) {
        error = path.string() + ": the scenario is larger than " + std::to_string(kMaxScenarioBytes >> 20) +
                " MiB";
        return std::nullopt;
    }
    return ParseScenario(text, path.string(), error);
}

}  // namespace app
