/*
 * Turns the command line into an AppOptions and decides whether the given set can run. One
 * function registers the options on a CLI11 parser and ties them to the struct's fields; the help
 * text and the real parse both go through it, so they list the same options. ParseOptions runs the
 * parser, derives the fields that depend on others, then applies the rules between options and
 * returns the first broken one as its message.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>

#include "app/App.h"

namespace app {
namespace {

// CLI11's range check lets NaN through (every comparison with it is false).
CLI::Validator FiniteIn(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            double v = 0.0;
            // Both bounds are allowed: for --frame-ms 1 and 1000 pass, 0.5 and 1000.5 do not. Text
            // that is no number gets the same message as one out of range.
            if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v < lo || v > hi) {
                return "must be a number from " + CLI::detail::to_string(lo) + " to " +
                       CLI::detail::to_string(hi);
            }
            return {};
        },
        "FINITE in [" + CLI::detail::to_string(lo) + " - " + CLI::detail::to_string(hi) + "]");
}

// The parser keeps references to the fields of `o` and writes them while it parses, so `o` must
// outlive it. An option that is not given leaves its field at the default.
void Describe(CLI::App& cli, AppOptions& o) {
    cli.description("Cadence: smash the blocks on the beat.");
    cli.add_flag("--headless", o.headless, "run without a window (deterministic frames)");
    // The range starts at 0 because a negative count is read further down as "not given".
    cli.add_option("--frames", o.frames, "stop after N frames and print the final game state")
        ->check(CLI::Range(int64_t{0}, int64_t{1} << 40));
    cli.add_option("--frame-ms", o.frameMs,
                   "frame length in milliseconds (default 16.667); in the window it puts the game on this "
                   "frame clock, unpaced and unheard, as headless runs are")
        ->check(FiniteIn(1.0, 1000.0));
    cli.add_flag("--fps", o.showFps, "show the frame rate at the top of the window");
    cli.add_option("--data-dir", o.dataDir, "writable folder for saves and downloads");
    cli.add_option("--memory-mb", o.memoryMb, "pretend the device has this much memory")
        ->check(CLI::Range(1, 1 << 24));
    cli.add_option("--screenshot", o.screenshot, "write the last frame (see --frames) as a PNG");
    cli.add_option("--song", o.song, "play this song id as the song list would");
    cli.add_flag("--skip-tutorial", o.skipTutorial, "record the first-play tutorial as done first");
    cli.add_flag("--autoplay", o.autoplay,
                 "let the steering play the song through the pointer; without --song it plays every run "
                 "the game starts (a new player's tutorial first) and the game goes on");
    // As with --frames, no negative value gets in: Conflicts takes 0 or more as a sign that the
    // option was given.
    cli.add_option("--autoplay-stop", o.autoplayStopSeconds,
                   "the steering lets go of the weapon this many seconds into the song")
        ->check(FiniteIn(0.0, 86400.0));
    cli.add_option("--film", o.film, "write numbered PNGs of the running game into DIR");
    cli.add_option("--every", o.filmEverySeconds, "game seconds between two film pictures (default 0.5)")
        ->check(FiniteIn(0.01, 3600.0));
    cli.add_option("--script", o.script,
                   "walk a scenario (docs/scenarios.md): exit 0 when every step passed, 1 on a failed step, "
                   "2 on a bad script");
    cli.add_option("--strike-log", o.strikeLog,
                   "write one line per strike and miss (chart time, song clock, heard position, frame) "
                   "into FILE; with --song or --script");
}

// Rules between options that the parser cannot express; empty when the set is fine.
std::string Conflicts(const AppOptions& o, const CLI::App& cli) {
    // The order matters only for the message: --screenshot with --headless and no --frames
    // complains about --frames.
    if (o.screenshot && o.frames < 0) return "--screenshot needs --frames N";
    if (o.screenshot && o.headless) return "--screenshot draws, so it cannot run --headless";
    if (o.film && o.headless) return "--film draws, so it cannot run --headless";
    // The interval has a default, so its value cannot tell whether the user gave it; the parser's
    // count can.
    if (cli.count("--every") > 0 && !o.film) return "--every needs --film DIR";
    if (o.autoplayStopSeconds >= 0.0 && !o.autoplay) return "--autoplay-stop needs --autoplay";
    if (o.strikeLog && !o.song && !o.script) return "--strike-log needs --song ID or --script FILE";
    if (o.script && (o.frames >= 0 || o.screenshot || o.song || o.autoplay)) {
        return "--script runs until its last step, starts its songs and takes its pictures itself: leave out "
               "--frames, --screenshot, --song and --autoplay";
    }
    return {};
}

}  // namespace

std::string Usage() {
    AppOptions scratch;
    CLI::App cli{"", "cadence"};
    Describe(cli, scratch);
    return cli.help();
}

// Expects the words after the program's name. On Help or Error some fields may already be written,
// so `options` is meant for use only after Ok.
ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& options, std::string& message) {
    CLI::App cli{"", "cadence"};
    Describe(cli, options);
    // The parser takes the words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first or a plain --help
        // would come out as an error.
        return ParseResult::Help;
    } catch (const CLI::ParseError& e) {
        message = e.what();
        return ParseResult::Error;
    }
    if (options.frames >= 0) options.printState = true;
    // Goes by the option being given, not by its value, so --frame-ms 16.667 turns the frame clock
    // on although it equals the default.
    options.frameClock = !options.headless && cli.count("--frame-ms") > 0;
    message = Conflicts(options, cli);
    return message.empty() ? ParseResult::Ok : ParseResult::Error;
}

}  // namespace app
