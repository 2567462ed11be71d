#include "tools/music/Render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "tools/music/BarRepeats.h"
#include "tools/music/Limiter.h"
#include "tools/music/Loudness.h"

namespace music {
namespace {

struct SynthEvent {
    int64_t sample = 0;
    bool on = false;
    int channel = 0;
    int key = 0;
    int velocity = 0;
};

// FluidSynth is not safe to set up and tear down from several threads at once: the first
// synth initialises process-wide tables that a second one may read half written, and with
// lazy sample loading a synth being deleted unloads samples from the shared sample cache
// while another loads the font, which crashed a parallel render now and then. Creating,
// loading and deleting synths take turns; rendering, the costly part, still runs in parallel.
std::mutex& SynthSetupLock() {
    static std::mutex lock;
    return lock;
}

struct FluidDeleter {
    void operator()(fluid_settings_t* s) const {
        const std::lock_guard<std::mutex> guard(SynthSetupLock());
        delete_fluid_settings(s);
    }
    void operator()(fluid_synth_t* s) const {
        const std::lock_guard<std::mutex> guard(SynthSetupLock());
        delete_fluid_synth(s);
    }
};

// With lazy sample loading FluidSynth reports samples it shares between presets as missing
// when a synth is deleted; those lines are noise. Everything else still reaches stderr.
void FilteredLog(int level, const char* message, void*) {
    std::string text = message != nullptr ? message : "";
    if (text.find("not found in cache") != std::string::npos ||
        text.find("Unable to unload sample") != std::string::npos) {
        return;
    }
    std::fprintf(stderr, "fluidsynth: %s\n", text.c_str());
}

void QuietenSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_ERR, FilteredLog, nullptr);
        fluid_set_log_function(FLUID_WARN, FilteredLog, nullptr);
    });
}

// Brings the mix to its target loudness: a make-up gain, with the limiter holding the true
// peak under the ceiling. Limiting lowers the loudness a little, so the gain is searched.
constexpr double kSoundMaxLimitDb = 3.0;

void ToPcm(const std::vector<float>& stereo, std::vector<int16_t>& pcm) {
    pcm.resize(stereo.size());
    for (size_t i = 0; i < stereo.size(); ++i) {
        const float v = std::clamp(stereo[i], -1.0f, 1.0f);
        pcm[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
}

}  // namespace

int64_t OnsetSample(const Score& score, int64_t units) {
    return std::llround(UnitsToSamples(score, static_cast<double>(units)));
}

bool RenderTimeline(const Score& score, const Timeline& timeline, const std::string& soundFont,
                    const RenderRange& range, std::vector<float>& stereo, std::string& error) {
    QuietenSynthLog();
    std::unique_lock<std::mutex> setup(SynthSetupLock());
    std::unique_ptr<fluid_settings_t, FluidDeleter> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    // One core and lazy sample loading: the output must not depend on thread timing.
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_synth_t* created = new_fluid_synth(settings.get());
    if (created == nullptr) {
        setup.unlock();
        error = "cannot create the synthesizer";
        return false;
    }
    // The deleters lock for themselves: released before they run.
    const int font = fluid_synth_sfload(created, soundFont.c_str(), 1);
    if (font != FLUID_FAILED) {
        // Selecting a program loads its samples (lazily) into the shared cache.
        for (const auto& part : score.parts) {
            int bank = part.channel == 9 ? 128 : part.bank;
            fluid_synth_program_select(created, part.channel, font, bank, part.program);
            fluid_synth_cc(created, part.channel, 7, part.volume);
            fluid_synth_cc(created, part.channel, 10, part.pan);
            fluid_synth_cc(created, part.channel, 91, part.reverb);
        }
    }
    setup.unlock();
    std::unique_ptr<fluid_synth_t, FluidDeleter> synth(created);
    if (font == FLUID_FAILED) {
        error = "cannot load the sound font " + soundFont;
        return false;
    }

    const int64_t from = range.from / kSynthBlock * kSynthBlock;
    int64_t to = range.to;
    if (to < 0) to = OnsetSample(score, timeline.totalUnits);
    if (to <= from) {
        error = "empty render range";
        return false;
    }
    std::vector<SynthEvent> events;
    events.reserve(timeline.notes.size() * 2);
    for (const auto& n : timeline.notes) {
        int64_t on = OnsetSample(score, n.start);
        if (on < from || on >= to || on == range.skipOnset) continue;
        events.push_back({on, true, n.channel, n.key, n.velocity});
        events.push_back({OnsetSample(score, n.end), false, n.channel, n.key, 0});
    }
    // Releases go before attacks at the same sample so that a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(), [](const SynthEvent& a, const SynthEvent& b) {
        if (a.sample != b.sample) return a.sample < b.sample;
        return !a.on && b.on;
    });

    const int64_t frames = to - from;
    stereo.assign(static_cast<size_t>(frames) * 2, 0.0f);
    int64_t cursor = from;
    auto renderTo = [&](int64_t until) {
        until = std::min(until, to);
        while (cursor < until) {
            int n = static_cast<int>(std::min<int64_t>(until - cursor, 4096));
            float* out = stereo.data() + (cursor - from) * 2;
            fluid_synth_write_float(synth.get(), n, out, 0, 2, out, 1, 2);
            cursor += n;
        }
    };
    for (const auto& e : events) {
        if (e.sample >= to) break;
        renderTo(e.sample);
        if (e.on)
            fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
        else
            fluid_synth_noteoff(synth.get(), e.channel, e.key);
    }
    renderTo(to);
    return true;
}

bool RenderMix(const Score& score, const Timeline& timeline, const std::string& soundFont,
               std::vector<float>& stereo, std::string& error) {
    RenderRange range;
    const int64_t length = OnsetSample(score, timeline.totalUnits);
    if (score.output == OutputKind::Loop) {
        // Second pass of two: it starts with the tails of the first, as the loop does.
        Timeline twice = timeline;
        for (const auto& n : timeline.notes) {
            twice.notes.push_back(
                {n.start + timeline.totalUnits, n.end + timeline.totalUnits, n.channel, n.key, n.velocity});
        }
        twice.totalUnits *= 2;
        std::vector<float> both;
        if (!RenderTimeline(score, twice, soundFont, range, both, error)) return false;
        stereo.assign(both.begin() + length * 2, both.end());
    } else {
        if (score.output == OutputKind::Sound) {
            range.to = std::llround(score.lengthSeconds * kSampleRate);
        }
        if (!RenderTimeline(score, timeline, soundFont, range, stereo, error)) return false;
    }
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    int64_t fade = score.fadeUnits > 0 ? OnsetSample(score, score.fadeUnits) : 0;
    if (score.output == OutputKind::Sound) fade = std::min<int64_t>(frames, 441);  // 10 ms
    fade = std::min(fade, frames);
    for (int64_t i = frames - fade; i < frames; ++i) {
        const float g = static_cast<float>(frames - i - 1) / static_cast<float>(fade);
        stereo[i * 2] *= g;
        stereo[i * 2 + 1] *= g;
    }
    return true;
}

MixMaster::MixMaster(const Score& score, const std::vector<float>& mix)
    : score_(score), mix_(mix), limiter_(mix) {
    // Copies are counted in the mix, before the limiter's gain (which remembers what came
    // before) can tell two copies apart.
    if (score.output == OutputKind::Song) {
        std::vector<float> mono(mix.size() / 2);
        for (size_t i = 0; i < mono.size(); ++i) mono[i] = mix[i * 2] + mix[i * 2 + 1];
        repeatedBars_ = CopiedBarShare(mono, OnsetSample(score, int64_t{score.beatsPerBar} * kUnitsPerBeat),
                                       kCopyNoiseDb);
    }
}

bool MixMaster::Master(const MasterTrim& trim, std::vector<int16_t>& pcm, MasterReport& report,
                       std::string& error) {
    const bool wholeClip = score_.output == OutputKind::Sound;
    const double target = TargetLoudness(score_) + trim.loudnessDb;
    const double ceilingDb = kTruePeakCeilingDb + trim.ceilingDb;
    const auto ceiling = static_cast<float>(std::pow(10.0, ceilingDb / 20.0));
    LoudnessFigures measured;
    if (!rawMeasured_) {
        if (!MeasureLoudness(mix_, wholeClip, false, raw_, error)) {
            error = "the rendering is silent (" + error + ")";
            return false;
        }
        rawMeasured_ = true;
    }
    // A click is mostly peak: brought to a sound's loudness it would be limited flat, so a
    // sound takes only as much gain as a little limiting allows and may stay quieter.
    const double maxGainDb = wholeClip ? ceilingDb + kSoundMaxLimitDb - limiter_.TruePeakDb() : 99.0;
    double gainDb = std::min(target - raw_.lufs, maxGainDb);
    // Limiting lowers the loudness a little, so the gain is searched.
    std::vector<float> out;
    for (int round = 0; round < 8; ++round) {
        limiter_.Apply(static_cast<float>(std::pow(10.0, gainDb / 20.0)), ceiling, out);
        if (!MeasureLoudness(out, wholeClip, false, measured, error)) return false;
        const double next = std::min(gainDb + target - measured.lufs, maxGainDb);
        if (std::fabs(next - gainDb) < 0.02) break;
        gainDb = next;
    }
    if (wholeClip && !MeasureLoudness(out, wholeClip, true, measured, error)) return false;
    report.lufs = measured.lufs;
    report.truePeakDb = measured.truePeakDb;
    report.gainDb = gainDb;
    report.limitDb = limiter_.MaxReductionDb(static_cast<float>(std::pow(10.0, gainDb / 20.0)), ceiling);
    report.repeatedBars = repeatedBars_;
    ToPcm(out, pcm);
    return true;
}

}  // namespace music
