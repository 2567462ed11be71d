#include "platform/audio/web/WebAudioDriver.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/web/ClockWatch.h"
#include "platform/audio/web/OutputTimeline.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"

// The page's side. The audio thread (an AudioWorklet) plays the blocks the main thread posts
// it, in order, and says every two quanta which device frames it rendered at which context
// frames; where it runs dry it plays silence and the device frames wait. Browsers keep a new
// context suspended until a gesture: `unlock` resumes it, and the page calls it on the first
// touch, click or key (cadence-page.js).
// clang-format off
EM_JS(int, cadence_audio_open, (int rate), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return -1;
    var ctx;
    try {
        ctx = new Context({ sampleRate: rate, latencyHint: 'interactive' });
    } catch (e) {
        return -2;
    }
    if (ctx.sampleRate !== rate) { ctx.close(); return -3; }
    if (!ctx.audioWorklet || typeof AudioWorkletNode === 'undefined') { ctx.close(); return -4; }
    var processor = [
        "class CadenceOutput extends AudioWorkletProcessor {",
        "  constructor() {",
        "    super(); this.blocks = []; this.at = 0; this.device = 0; this.queued = 0; this.report = [];",
        "    this.port.onmessage = (e) => { this.blocks.push(e.data); this.queued += e.data.length / 2; };",
        "  }",
        "  process(inputs, outputs) {",
        "    const left = outputs[0][0], right = outputs[0][1] || outputs[0][0], n = left.length;",
        "    const start = this.device; let i = 0;",
        "    while (i < n && this.blocks.length) {",
        "      const b = this.blocks[0], frames = b.length / 2, take = Math.min(n - i, frames - this.at);",
        "      for (let k = 0; k < take; ++k) { left[i + k] = b[2 * (this.at + k)]; right[i + k] = b[2 * (this.at + k) + 1]; }",
        "      i += take; this.at += take;",
        "      if (this.at >= frames) { this.blocks.shift(); this.at = 0; }",
        "    }",
        "    for (let k = i; k < n; ++k) { left[k] = 0; right[k] = 0; }",
        "    this.device += i; this.queued -= i;",
        "    this.report.push(currentFrame, start, i, n);",
        "    if (this.report.length >= 8) { this.port.postMessage({ rendered: this.report, queued: this.queued }); this.report = []; }",
        "    return true;",
        "  }",
        "}",
        "registerProcessor('cadence-output', CadenceOutput);"
    ].join('\n');
    // `posted` and `rendered` (device frames mixed, and played by the audio thread) are for
    // a look from outside.
    var audio = { ctx: ctx, node: null, posted: 0, rendered: 0 };
    audio.unlock = function () {
        // Suspended until a gesture, or interrupted (a call on iOS): either asks again.
        if (ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function () {});
    };
    Module['cadenceAudio'] = audio;
    var wasLocked = ctx.state !== 'running';
    if (wasLocked) console.log('audio: locked until the first touch');
    ctx.onstatechange = function () {
        if (Module['cadenceAudio'] !== audio) return;
        if (ctx.state === 'running' && wasLocked) {
            wasLocked = false;
            console.log('audio: unlocked, the context runs');
        }
    };
    var url = URL.createObjectURL(new Blob([processor], { type: 'text/javascript' }));
    ctx.audioWorklet.addModule(url).then(function () {
        if (Module['cadenceAudio'] !== audio) return;
        var node = new AudioWorkletNode(ctx, 'cadence-output',
                                        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
        node.port.onmessage = function (e) {
            if (Module['cadenceAudio'] !== audio) return;
            var r = e.data.rendered;
            for (var i = 0; i < r.length; i += 4) {
                _cadence_audio_rendered(r[i], r[i + 1], r[i + 2], r[i + 3], e.data.queued);
                audio.rendered = r[i + 1] + r[i + 2];
            }
            _cadence_audio_fill();
        };
        node.connect(ctx.destination);
        audio.node = node;
        _cadence_audio_fill();
    }, function (e) {
        console.warn('audio: the output did not start: ' + e);
    });
    // Plays at once where the page may already play (an earlier gesture, or a browser told so).
    audio.unlock();
    return 0;
});

EM_JS(void, cadence_audio_close, (), {
    var audio = Module['cadenceAudio'];
    if (!audio) return;
    Module['cadenceAudio'] = null;
    if (audio.node) audio.node.disconnect();
    audio.ctx.close().catch(function () {});
});

// 1 while the worklet plays; 0 before (not started, or locked).
EM_JS(int, cadence_audio_ready, (), {
    var audio = Module['cadenceAudio'];
    return audio && audio.node && audio.ctx.state === 'running' ? 1 : 0;
});

// Which context time is at the speaker at which page time (ms). Without getOutputTimestamp,
// the context's time less its reported latency, now.
EM_JS(int, cadence_audio_timestamp, (double* out), {
    var audio = Module['cadenceAudio'];
    if (!audio || audio.ctx.state !== 'running') return 0;
    var ctx = audio.ctx;
    if (ctx.getOutputTimestamp) {
        var t = ctx.getOutputTimestamp();
        HEAPF64[out >> 3] = t.contextTime;
        HEAPF64[(out >> 3) + 1] = t.performanceTime;
    } else {
        HEAPF64[out >> 3] = ctx.currentTime - (ctx.outputLatency || ctx.baseLatency || 0);
        HEAPF64[(out >> 3) + 1] = performance.now();
    }
    return 1;
});

EM_JS(void, cadence_audio_post, (const float* samples, int frames), {
    var audio = Module['cadenceAudio'];
    if (!audio || !audio.node) return;
    var block = HEAPF32.slice(samples >> 2, (samples >> 2) + frames * 2);
    audio.node.port.postMessage(block, [block.buffer]);
    audio.posted += frames;
});
// clang-format on

namespace platform {
namespace {

// What the page keeps mixed ahead of the audio thread: short, for effects heard on their hit;
// longer each time a frame held the page back past it, and short again after a calm while (a
// scene's loading is a hitch once, not the page's pace).
constexpr int kQuantum = 128;
constexpr int kFirstAhead = 2048;
constexpr int kMostAhead = 8192;
constexpr int kAheadStep = 1024;
constexpr double kCalmSeconds = 10.0;

double PageSeconds() { return emscripten_get_now() / 1000.0; }

class WebAudioDriver;
WebAudioDriver* g_open = nullptr;

class WebAudioDriver final : public AudioDriver {
  public:
    ~WebAudioDriver() override { WebAudioDriver::Close(); }

    const char* Name() const override { return "webaudio"; }

    bool Open(Mixer& mixer, std::string* error) override {
        Close();
        const int result = cadence_audio_open(kOutputRate);
        if (result != 0) {
            if (error) *error = Reason(result);
            return false;
        }
        mixer_ = &mixer;
        g_open = this;
        timeline_.Reset();
        heard_ = 0.0;
        ahead_ = kFirstAhead;
        hook_ = AddFrameHook(
            FramePhase::Background, [this] { Fill(); }, -99);
        WatchSongClocks();
        Logf(LogLevel::Info, "audio", "Web Audio {} Hz, stereo, {} frames mixed ahead", kOutputRate, ahead_);
        return true;
    }

    void Close() override {
        if (!mixer_) return;
        ReportSongClocks();
        cadence_audio_close();
        RemoveFrameHook(hook_);
        hook_ = -1;
        if (g_open == this) g_open = nullptr;
        mixer_ = nullptr;
    }

    double HeardFrame() override {
        if (!mixer_) return 0.0;
        if (Observe())
            heard_ = timeline_.HeardFrame(PageSeconds(), static_cast<double>(mixer_->DeviceFrames()));
        return heard_;
    }

    double PlayedFrame() override {
        if (!mixer_) return 0.0;
        Observe();
        return std::max(0.0,
                        timeline_.PlayedFrame(PageSeconds(), static_cast<double>(mixer_->DeviceFrames())));
    }

    int LatencyFrames() const override { return ahead_; }

    void OnRendered(const RenderedQuantum& q) {
        const int64_t dry = timeline_.DryQuanta();
        timeline_.OnRendered(q);
        const double now = PageSeconds();
        if (timeline_.DryQuanta() > dry) {
            // One hitch runs dry for several quanta in a row: it counts once.
            if (now - lastDry_ > 0.1 && ahead_ < kMostAhead) {
                ahead_ = std::min(kMostAhead, ahead_ + kAheadStep);
                Logf(LogLevel::Info, "audio",
                     "the page fell behind the browser's audio; {} frames mixed ahead", ahead_);
            }
            lastDry_ = now;
            calmSince_ = now;
        } else if (ahead_ > kFirstAhead && now - calmSince_ > kCalmSeconds) {
            ahead_ = std::max(kFirstAhead, ahead_ - kAheadStep);
            calmSince_ = now;
            Logf(LogLevel::Info, "audio", "the page keeps up; {} frames mixed ahead", ahead_);
        }
    }

    // Mixes what keeps the audio thread `ahead_` frames ahead of what it has rendered, in whole
    // quanta, as one block.
    void Fill() {
        if (!mixer_ || !cadence_audio_ready()) return;
        const double handed = static_cast<double>(mixer_->DeviceFrames());
        const double queued = handed - timeline_.Rendered();
        int want = static_cast<int>(ahead_ - queued);
        if (want < kQuantum) return;
        want = std::min(want / kQuantum * kQuantum, kMostAhead);
        block_.resize(static_cast<size_t>(want) * kOutputChannels);
        mixer_->Mix(block_.data(), want);
        cadence_audio_post(block_.data(), want);
    }

  private:
    static const char* Reason(int result) {
        switch (result) {
            case -1:
                return "the browser has no Web Audio";
            case -2:
                return "the browser refused an audio context";
            case -3:
                return "the browser's audio context does not run at 44100 Hz";
            default:
                return "the browser has no AudioWorklet (a page not served over HTTPS or from loopback)";
        }
    }

    // Takes the output's latest timestamp; false while nothing plays (locked, not started).
    bool Observe() {
        double stamp[2] = {0.0, 0.0};
        if (!cadence_audio_timestamp(stamp)) return false;
        timeline_.OnTimestamp(stamp[0], stamp[1] / 1000.0);
        return true;
    }

    Mixer* mixer_ = nullptr;
    OutputTimeline timeline_{static_cast<double>(kOutputRate)};
    std::vector<float> block_;
    int ahead_ = kFirstAhead;
    int hook_ = -1;
    double heard_ = 0.0;
    double lastDry_ = -1.0;
    double calmSince_ = 0.0;
};

}  // namespace

std::unique_ptr<AudioDriver> CreateWebAudioDriver() { return std::make_unique<WebAudioDriver>(); }

}  // namespace platform

// Called by the page's audio thread reports and message handler (cadence_audio_open).
extern "C" {

EMSCRIPTEN_KEEPALIVE void cadence_audio_rendered(double context, double device, int frames, int length,
                                                 double queued) {
    if (platform::g_open) platform::g_open->OnRendered({context, device, frames, length, queued});
}

EMSCRIPTEN_KEEPALIVE void cadence_audio_fill() {
    if (platform::g_open) platform::g_open->Fill();
}
}
