/*
 * Walks a scenario step by step inside the game's own frames, acting as the player and checking
 * what the game shows. A frame hook calls Frame, which hands the current step to the Run overload
 * for its type; the Outcome that comes back says whether to stay on the step, go on at once, go on
 * in the next frame or stop with a failure. Steps that last several frames keep their place in
 * phase_ and measure from the start marks, which Frame sets anew for each step. Pictures go out as
 * a request that the owner takes and answers between two frames.
 */
#include "app/ScenarioRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/LayoutCheck.h"
#include "app/SaveLookup.h"
#include "app/ScenarioNodes.h"
#include "app/SystemBack.h"
#include "config/LanguageMgr.h"
#include "frame/CommonComs.h"
#include "gameplay/GameLogic.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/Keys.h"
#include "platform/backend/Pointer.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiInput.h"

namespace app {
namespace {

// At most this many problems of a layout check are spelled out.
constexpr size_t kLayoutLinesShown = 20;

// The g format drops idle zeros: 2.0 reads "2 s", 0.5 reads "0.5 s".
std::string Seconds(double s) { return fmt::format("{:g} s", s); }

// An empty path marks a target given as a point; Resolve and the drag step tell the two apart in
// the same way.
std::string TargetText(const ScenarioTarget& t) {
    return t.path.empty() ? fmt::format("{:g},{:g}", t.point.x, t.point.y) : t.path;
}

// "it is on the HideUI layer", "there is no such node".
std::string Seen(const std::string& why) {
    if (why.empty()) return "it is visible";
    return why == "no such node" ? "there is no such node" : "it is " + why;
}

// A node's text: its own, or the first below it (a button's label).
const platform::Text* TextOf(const platform::Node* node) {
    // Null is let through so that callers can pass the result of a node search straight in.
    if (!node) return nullptr;
    if (const auto* own = node->GetComponent<platform::Text>()) return own;
    return node->GetComponentInChildren<platform::Text>(true);
}

// The whole text has to be a number: "12" and "-0.5" pass, while "12px", " 12" and an empty text
// do not. from_chars alone would accept "12px" and stop at the p.
bool ParseNumber(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

// Serves numbers and strings, but strings arrive only with Equal or NotEqual, since the save check
// refuses to put text in order.
template <typename T>
bool Compare(const T& found, CompareOp op, const T& wanted) {
    switch (op) {
        case CompareOp::Equal:
            return found == wanted;
        case CompareOp::NotEqual:
            return found != wanted;
        case CompareOp::Less:
            return found < wanted;
        case CompareOp::LessEqual:
            return found <= wanted;
        case CompareOp::Greater:
            return found > wanted;
        case CompareOp::GreaterEqual:
            return found >= wanted;
    }
    return false;
}

// The name of the clip the music source plays; empty when it plays none.
std::string MusicPlaying() {
    const platform::AudioSource* source = CommonComs::AudioSour;
    // All three conditions are needed before the clip's name may be read. As silence gives an
    // empty name, a step that expects an empty name is met when nothing plays.
    const bool playing = source && source->IsPlaying() && source->Clip();
    return playing ? source->Clip()->name : std::string();
}

std::string MusicText(const std::string& clip) {
    return clip.empty() ? "the music source plays nothing" : "the music source plays " + clip;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Scenario scenario, ScenarioHooks hooks)
    : scenario_(std::move(scenario)), hooks_(std::move(hooks)) {
    // The steps set the pointer that the interface input works from, so the build stops if the
    // scenario's hook order is no longer below that of the input.
    static_assert(kScenarioHookOrder < platform::kUiInputHookOrder);
    // The hook holds `this`: the runner must stay at its address while it lives, and the
    // destructor removes the hook so that no later frame calls into a dead object.
    hook_ = platform::AddFrameHook(
        platform::FramePhase::Background, [this] { Frame(); }, kScenarioHookOrder);
}

ScenarioRunner::~ScenarioRunner() { platform::RemoveFrameHook(hook_); }

// Meant to be called before a walk, so that a scenario needing a missing hook is refused before
// its first step has touched the game. It stops at the first such step. Screenshots are not tested
// here because without a window they are skipped with a note.
bool ScenarioRunner::CheckSupported(const Scenario& scenario, const ScenarioHooks& hooks,
                                    std::string& error) {
    for (const ScenarioStep& step : scenario.steps) {
        const bool song = std::holds_alternative<SongStep>(step.action) && !hooks.startSong;
        const bool autoplay = std::holds_alternative<AutoplayStep>(step.action) && !hooks.setAutoplay;
        if (song || autoplay) {
            error = fmt::format("{}:{}: {}: this build cannot {} yet", scenario.file, step.line, step.text,
                                song ? "start a song run" : "steer a run");
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> ScenarioRunner::TakeScreenshotRequest() {
    auto request = std::move(shotRequest_);
    // A moved-from optional still holds a value, so without the reset the same request would be
    // handed out again on the next call.
    shotRequest_.reset();
    return request;
}

// Success leaves shotError_ empty, which is what the screenshot step looks for in its second
// frame.
void ScenarioRunner::ScreenshotWritten(bool ok, const std::string& why) {
    if (!ok) shotError_ = why.empty() ? "cannot write the picture" : why;
}

// Game time since the step began, which in a headless run may pass much faster than real time.
double ScenarioRunner::Elapsed() const { return platform::GameTime() - startTime_; }

// Returns the outcome so that a step can write `return Fail(...)`. It reads the step at index_, so
// it may only be called while a step is current.
ScenarioRunner::Outcome ScenarioRunner::Fail(const std::string& what) {
    const ScenarioStep& step = scenario_.steps[index_];
    failure_ = fmt::format("{}:{}: {}: {}", scenario_.file, step.line, step.text, what);
    return Outcome::Fail;
}

// Steps that end with Next are followed by the next one in the same frame, so a check right after
// a wait sees the very state that ended the wait.
void ScenarioRunner::Frame() {
    while (!done_) {
        if (index_ >= scenario_.steps.size()) {
            done_ = true;
            return;
        }
        // Runs once per step. The frame a step begins in is its frame 0, from which lengths in
        // frames are counted.
        if (!started_) {
            started_ = true;
            phase_ = 0;
            startTime_ = platform::GameTime();
            startFrame_ = platform::FrameCount();
        }
        const Outcome outcome =
            std::visit([this](const auto& s) { return Run(s); }, scenario_.steps[index_].action);
        if (outcome == Outcome::Fail) {
            // Let go of anything held, so the game is left in a sane state.
            if (platform::Pointer().held) platform::SetPointerUp(platform::Pointer().position);
            platform::ReleaseSteerKeys();
            done_ = true;
            return;
        }
        // started_ stays true here, so the step finds its phase and start marks again in the next
        // frame.
        if (outcome == Outcome::Wait) return;
        const ScenarioStep& step = scenario_.steps[index_];
        platform::Logf(platform::LogLevel::Info, "scenario", "{}:{}: {} (frame {}, {:.2f} s)", scenario_.file,
                       step.line, step.text, platform::FrameCount(), platform::GameTime());
        ++index_;
        started_ = false;
        // Steps that have just released the pointer, sent a key or started a song end the frame,
        // so the game can react before the next step looks.
        if (outcome == Outcome::NextFrame) return;
    }
}

// A point is taken as it is, with no test of what lies there; a node has to pass the full tap
// test.
bool ScenarioRunner::Resolve(const ScenarioTarget& target, glm::vec2& pixels, std::string& why) const {
    if (target.path.empty()) {
        pixels = CanvasPointToPixels(target.point);
        return true;
    }
    const platform::Node* node = FindScenarioNode(target.path);
    why = node ? WhyNotTappable(node, pixels) : "no such node";
    return why.empty();
}

// Takes at least two frames: press in one, release in the next. The release uses the point kept
// from the press, so a node that moves in between does not turn the tap into a drag.
ScenarioRunner::Outcome ScenarioRunner::Run(const TapStep& s) {
    if (phase_ == 1) {
        platform::SetPointerUp(from_);
        return Outcome::NextFrame;
    }
    std::string why;
    if (!Resolve(s.target, from_, why)) {
        // The tiny slack absorbs rounding in summed frame times: at 0.9999999999 s a limit of 1 s
        // counts as reached instead of costing another frame. With a limit of 0 the node must be
        // ready at the first look.
        if (Elapsed() + 1e-9 < s.within) return Outcome::Wait;
        if (why == "no such node")
            return Fail("no node " + s.target.path + " appeared within " + Seconds(s.within));
        return Fail("after " + Seconds(s.within) + " the node is still " + why);
    }
    platform::SetPointerDown(from_);
    phase_ = 1;
    return Outcome::Wait;
}

// Phase 0 presses, phase 1 moves and phase 2 releases. Unlike a tap, a drag does not wait for its
// start node to become tappable.
ScenarioRunner::Outcome ScenarioRunner::Run(const DragStep& s) {
    if (phase_ == 0) {
        std::string why;
        if (!Resolve(s.from, from_, why)) return Fail("cannot start at " + TargetText(s.from) + ": " + why);
        // A node at the end only needs to be on the screen; whatever is above it gets the drag.
        if (!s.to.path.empty()) {
            const platform::Node* node = FindScenarioNode(s.to.path);
            if (std::string w = WhyNotVisible(node); !w.empty())
                return Fail("cannot end at " + s.to.path + ": " + w);
            // Called only to fill to_. The reason it returns is dropped on purpose, since a
            // covered or disabled end is fine; the visibility test above guarantees that the point
            // gets written.
            WhyNotTappable(node, to_);
        } else {
            to_ = CanvasPointToPixels(s.to.point);
        }
        platform::SetPointerDown(from_);
        phase_ = 1;
        return Outcome::Wait;
    }
    // The release comes one frame after the last move, so the game sees the pointer arrive at the
    // end before it lets go.
    if (phase_ == 2) {
        platform::SetPointerUp(to_);
        return Outcome::NextFrame;
    }
    // Over 10 frames the pointer stands at 1/10 of the way in the first frame after the press and
    // at the end in the tenth. A length of 0 seconds counts as done at once, which avoids dividing
    // by zero.
    const double done = s.over.frames
                            ? static_cast<double>(platform::FrameCount() - startFrame_) / s.over.amount
                        : s.over.amount > 0.0 ? Elapsed() / s.over.amount
                                              : 1.0;
    const float t = static_cast<float>(std::min(1.0, done));
    platform::SetPointerMove(from_ + (to_ - from_) * t);
    if (t >= 1.0f) phase_ = 2;
    return Outcome::Wait;
}

ScenarioRunner::Outcome ScenarioRunner::Run(const WaitStep& s) {
    // Waiting 3 frames from frame 100 ends in frame 103, and the next step runs in that same
    // frame.
    const bool over = s.length.frames
                          ? static_cast<double>(platform::FrameCount() - startFrame_) >= s.length.amount
                          : Elapsed() + 1e-9 >= s.length.amount;
    return over ? Outcome::Next : Outcome::Wait;
}

ScenarioRunner::Outcome ScenarioRunner::Run(const WaitUntilStep& s) {
    // Holds what this frame's look found, so a timeout can say what was there instead of what was
    // wanted.
    std::string now;
    bool met = false;
    if (s.what == WaitUntilStep::What::State) {
        const GameState state = GameLogic::Instance()->State();
        met = state == s.state;
        now = "the state is " + std::string(GameStateName(state));
    } else if (s.what == WaitUntilStep::What::Text) {
        const platform::Text* text = TextOf(FindScenarioNode(s.path));
        met = text && (s.contains ? text->text.find(s.text) != std::string::npos : text->text == s.text);
        now = text ? fmt::format("found \"{}\"", text->text) : "there is no text there";
    } else if (s.what == WaitUntilStep::What::Music) {
        const std::string clip = MusicPlaying();
        met = clip == s.text;
        now = MusicText(clip);
        // The real-time wait starts at the first look that fails; phase_ keeps later looks from
        // starting it again.
        if (!met && phase_ == 0) {
            waitStart_ = std::chrono::steady_clock::now();
            phase_ = 1;
        }
    } else {
        const std::string why = WhyNotVisible(FindScenarioNode(s.path));
        // Visible wants no reason against it, the other kind wants one. A node that does not exist
        // therefore counts as hidden.
        met = (s.what == WaitUntilStep::What::Visible) == why.empty();
        now = Seen(why);
    }
    if (met) return Outcome::Next;
    if (s.what == WaitUntilStep::What::Music) {
        // Music is decoded in the background in real time: a headless walk, whose game time
        // runs far ahead of the clock, also waits that long on the clock, without spinning.
        const std::chrono::duration<double> real = std::chrono::steady_clock::now() - waitStart_;
        // Both clocks must run out before the step fails: with a limit of 5 s, a headless run that
        // reaches 5 s of game time after 0.1 s goes on waiting for the real 5 s.
        if (Elapsed() + 1e-9 < s.within || real.count() < s.within) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return Outcome::Wait;
        }
        return Fail("not so within " + Seconds(s.within) + ": " + now);
    }
    if (Elapsed() + 1e-9 < s.within) return Outcome::Wait;
    return Fail("not so within " + Seconds(s.within) + ": " + now);
}

ScenarioRunner::Outcome ScenarioRunner::Run(const ClockSetStep& s) {
    platform::SetWallClock(s.unixMs);
    return Outcome::Next;
}

ScenarioRunner::Outcome ScenarioRunner::Run(const ClockAdvanceStep& s) {
    // Many shifts in a row stop at the ends of the years a clock step may set.
    const int64_t now = platform::UtcNowMs();
    // Clamping `now` first makes the sum start inside the allowed span, and the target is clamped
    // again below. At 5000 ms a shift of -8000 gives -3000, which becomes 0, so the clock is moved
    // by -5000.
    const int64_t target = std::clamp(now, int64_t{0}, kLatestScenarioClockMs) + s.ms;
    platform::AdvanceWallClock(std::clamp(target, int64_t{0}, kLatestScenarioClockMs) - now);
    return Outcome::Next;
}

ScenarioRunner::Outcome ScenarioRunner::Run(const ZoneStep& s) {
    platform::SetLocalZoneOffset(s.offsetMinutes);
    return Outcome::Next;
}

ScenarioRunner::Outcome ScenarioRunner::Run(const LanguageStep& s) {
    // As the language screen does: in use at once, kept in the profile for the next start.
    LanguageMgr::Instance()->SetCountry(s.language.country);
    return Outcome::Next;
}

// Looks once and does not wait; text that takes time to appear needs a wait step before it.
ScenarioRunner::Outcome ScenarioRunner::Run(const CheckTextStep& s) {
    const platform::Node* node = FindScenarioNode(s.path);
    if (!node) return Fail("there is no such node");
    const platform::Text* text = TextOf(node);
    if (!text) return Fail("the node has no text");
    const bool ok = s.contains ? text->text.find(s.expected) != std::string::npos : text->text == s.expected;
    if (ok) return Outcome::Next;
    return Fail(fmt::format("found \"{}\"", text->text));
}

ScenarioRunner::Outcome ScenarioRunner::Run(const CheckSaveStep& s) {
    std::string why;
    const std::optional<nlohmann::ordered_json> value = LookUpSaveValue(s.field, why);
    if (!value) return Fail(why);
    // Anything but a string is compared by its compact JSON text: true as "true", a list as
    // "[1,2]".
    const std::string found = value->is_string() ? value->get<std::string>() : value->dump();
    bool ok = false;
    double wanted = 0.0;
    // Only numbers have an order here; less and greater on other values are refused below.
    const bool ordering = s.op != CompareOp::Equal && s.op != CompareOp::NotEqual;
    if (value->is_number() && !s.expectedIsText && ParseNumber(s.expected, wanted)) {
        double got = value->get<double>();
        // Saved floats (moveSpeed 2.2) read back with float precision.
        if (std::abs(got - wanted) <= 1e-6 * std::max(1.0, std::abs(wanted))) got = wanted;
        // A value within the tolerance has been set equal to the wanted one, so "at most 2.2" also
        // holds for a saved float that reads 2.2000000477: it is off by about 5e-8, and the
        // tolerance is 2.2e-6.
        ok = Compare(got, s.op, wanted);
    } else if (value->is_number() || ordering) {
        // A number never falls back to a comparison as text, which would call 5.0 and 5 different;
        // a wrong kind of expectation fails with its own message.
        return Fail(fmt::format("found {}, which cannot be compared with {} {}", found, CompareOpText(s.op),
                                s.expected));
    } else {
        ok = Compare(found, s.op, s.expected);
    }
    if (ok) return Outcome::Next;
    // The quotes show in the message whether the save holds the text "5" or the number 5.
    return Fail(fmt::format("found {}", value->is_string() ? "\"" + found + "\"" : found));
}

ScenarioRunner::Outcome ScenarioRunner::Run(const CheckStateStep& s) {
    const GameState state = GameLogic::Instance()->State();
    if (state == s.state) return Outcome::Next;
    return Fail("the state is " + std::string(GameStateName(state)));
}

ScenarioRunner::Outcome ScenarioRunner::Run(const CheckVisibleStep& s) {
    const std::string why = WhyNotVisible(FindScenarioNode(s.path));
    // A missing node satisfies a check for not visible, just as it does in the wait step.
    if (why.empty() == s.visible) return Outcome::Next;
    return Fail(Seen(why));
}

ScenarioRunner::Outcome ScenarioRunner::Run(const CheckMusicStep& s) {
    const std::string found = MusicPlaying();
    if (found == s.clip) return Outcome::Next;
    return Fail(MusicText(found));
}

ScenarioRunner::Outcome ScenarioRunner::Run(const CheckLayoutStep& s) {
    if (!CommonComs::CanvasRoot) return Fail("there is no interface canvas");
    const std::vector<InterfaceLanguage> languages =
        s.allLanguages
            ? std::vector<InterfaceLanguage>(InterfaceLanguages().begin(), InterfaceLanguages().end())
            : CurrentLanguageOnly();
    const LayoutCheckResult result = CheckLayout(*CommonComs::CanvasRoot, languages, true);
    if (result.problems.empty()) return Outcome::Next;
    std::string lines = fmt::format("{} problems:", result.problems.size());
    // With 23 problems the heading says 23, twenty of them are listed and a line with "…" stands
    // for the rest.
    for (size_t i = 0; i < result.problems.size() && i < kLayoutLinesShown; ++i)
        lines += "\n  " + result.problems[i];
    if (result.problems.size() > kLayoutLinesShown) lines += "\n  …";
    return Fail(lines);
}

ScenarioRunner::Outcome ScenarioRunner::Run(const ScreenshotStep& s) {
    // A headless walk leaves a note and goes on, so the same scenario can run with and without a
    // window.
    if (!hooks_.canScreenshot) {
        notes_.push_back(fmt::format("{}:{}: screenshot {} skipped: no window", scenario_.file,
                                     scenario_.steps[index_].line, s.file.string()));
        return Outcome::Next;
    }
    // The first frame files the request and the next reads the answer. The owner must take the
    // request and report the result in between, because an empty error then counts as success.
    if (phase_ == 0) {
        shotRequest_ = s.file;
        shotError_.clear();
        phase_ = 1;
        return Outcome::Wait;
    }
    if (!shotError_.empty()) return Fail(shotError_);
    return Outcome::Next;
}

ScenarioRunner::Outcome ScenarioRunner::Run(const SongStep& s) {
    std::string why;
    // Tested here as well, because CheckSupported is a separate call that the constructor does not
    // make.
    if (!hooks_.startSong) return Fail("this build cannot start a song run yet");
    if (!hooks_.startSong(s.songId, why)) return Fail(why);
    return Outcome::NextFrame;
}

ScenarioRunner::Outcome ScenarioRunner::Run(const KeyStep& s) {
    // Escape is a single event, so the step's hold length plays no part in it.
    if (s.key == KeyStep::Key::Escape) {
        SystemBack();
        return Outcome::NextFrame;
    }
    const platform::SteerKey key = s.key == KeyStep::Key::Left    ? platform::SteerKey::Left
                                   : s.key == KeyStep::Key::Right ? platform::SteerKey::Right
                                   : s.key == KeyStep::Key::Up    ? platform::SteerKey::Up
                                                                  : platform::SteerKey::Down;
    const bool over = s.hold.frames
                          ? static_cast<double>(platform::FrameCount() - startFrame_) >= s.hold.amount
                          : Elapsed() + 1e-9 >= s.hold.amount;
    // Set again in each frame of the step: a hold of 5 frames begun in frame 100 keeps the key
    // down in frames 100 to 104 and lets go in 105.
    platform::SetSteerKey(key, !over);
    return over ? Outcome::NextFrame : Outcome::Wait;
}

// Does not end the frame, so a song step that follows starts its run with the steering already
// switched.
ScenarioRunner::Outcome ScenarioRunner::Run(const AutoplayStep& s) {
    if (!hooks_.setAutoplay) return Fail("this build cannot steer a run yet");
    hooks_.setAutoplay(s.on);
    return Outcome::Next;
}

}  // namespace app
