/*
 * Runs the tap-along session of the timing screen. The start button plays the click track on a
 * mixer voice, and a late frame hook then collects taps, moves the preview block and ends the
 * session after the last click. The taps go through Calibrate, and only an Ok verdict reaches the
 * settings. A nonzero voice_ is what marks a session as running, so every way out goes through
 * StopClicks, which releases the voice and resumes the menu music if the session paused it.
 */
#include "ui/TimingViewCtrl.h"

#include <cmath>

#include <fmt/format.h>

#include "config/LanguageMgr.h"
#include "frame/CommonComs.h"
#include "music/AudioMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/backend/Pointer.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiGeometry.h"
#include "save/AppSetDataCtrl.h"

namespace {

constexpr const char* kTag = "timing";

void SetLabel(platform::Text* label, LanguageID id) {
    if (label) label->text = LanguageMgr::Instance()->GetString(id);
}

}  // namespace

TimingViewCtrl::~TimingViewCtrl() {
    // A controller forgotten without being disposed must leave no hook that calls it.
    if (hook_ >= 0) platform::RemoveFrameHook(hook_);
    StopClicks();
}

void TimingViewCtrl::ProcessEvent(const MessageBody& m) {
    switch (static_cast<TimingViewMes>(m.msgId)) {
        // Closing by the button disposes the screen, which also removes the frame hook; CloseFrom
        // alone keeps it.
        case TimingViewMes::CloseBtn:
            AudioMgr::Instance()->BtnSoun();
            DisposeFrom();
            break;
        case TimingViewMes::StartBtn:
            AudioMgr::Instance()->BtnSoun();
            StartClicks();
            break;
        case TimingViewMes::VisualDown:
            AudioMgr::Instance()->BtnSoun();
            StepVisual(-kVisualStepMs);
            break;
        case TimingViewMes::VisualUp:
            AudioMgr::Instance()->BtnSoun();
            StepVisual(kVisualStepMs);
            break;
        default:
            break;
    }
}

void TimingViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    AppSetDataCtrl* settings = AppSetDataCtrl::Instance();
    if (TimingView* view = GetTimingView()) {
        // The offset in use: the player's own, or until they tap one in, the data folder's.
        view->SetAudioOffset(platform::MusicOffsetMs());
        view->SetVisualOffset(settings->VisualOffsetMs());
        view->SetTaps(0, static_cast<int>(clicks_.size()));
        view->SetMarker(1.0f);
        if (view->result) view->result->text.clear();
    }
    // CloseFrom leaves the hook in place, so the check keeps a reopened screen from registering a
    // second one and handling each frame twice.
    if (hook_ < 0) hook_ = platform::AddFrameHook(platform::FramePhase::Late, [this] { Frame(); });
}

void TimingViewCtrl::CloseFrom() {
    StopClicks();
    ViewCtrl::CloseFrom();
}

void TimingViewCtrl::DisposeFrom() {
    StopClicks();
    // Removed before the base class disposes the screen, and reset to -1 so that the destructor
    // doesn't remove it again and a later OpenFrom adds a new one.
    if (hook_ >= 0) platform::RemoveFrameHook(hook_);
    hook_ = -1;
    ViewCtrl::DisposeFrom();
}

void TimingViewCtrl::SetLanguage() {
    TimingView* view = GetTimingView();
    if (!view) return;
    SetLabel(view->title, LanguageID::setting_timing);
    SetLabel(view->hint, LanguageID::timing_hint);
    SetLabel(view->startText, LanguageID::timing_start);
    SetLabel(view->audioLabel, LanguageID::timing_audio);
    SetLabel(view->visualLabel, LanguageID::timing_visual);
    // The result line holds either nothing or the "try again" text, so a non-empty line can simply
    // be set again in the new language.
    if (view->result && !view->result->text.empty()) SetLabel(view->result, LanguageID::timing_again);
    const Country c = LanguageMgr::Instance()->m_Country;
    const bool rtl = c == Country::Arabic || c == Country::Farsi;
    for (platform::Text* label : {view->audioLabel, view->visualLabel})
        if (label)
            label->alignment = rtl ? platform::TextAnchor::MiddleRight : platform::TextAnchor::MiddleLeft;
}

void TimingViewCtrl::StartClicks() {
    // A restart during a session first releases the old voice and resumes the music, so the check
    // below finds the music playing and pauses it anew.
    StopClicks();
    // Rendered on the first start and kept for later ones.
    if (!clip_) clip_ = std::make_shared<const platform::AudioClip>(timing::MakeClickTrack());
    platform::Mixer& mixer = platform::AudioMixer();
    voice_ = mixer.CreateVoice();
    // Returning here leaves Running() false, with the earlier taps and result line untouched.
    if (voice_ == 0) {
        platform::Logf(platform::LogLevel::Warning, kTag, "no voice for the click track");
        return;
    }
    // The menu music would cover the clicks.
    if (platform::AudioSource* music = CommonComs::AudioSour; music && music->IsPlaying()) {
        music->Pause();
        // Set only when the music was really playing, so StopClicks doesn't start music that was
        // silent before the session.
        menuMusicPaused_ = true;
    }
    mixer.SetClip(voice_, clip_);
    const float volume = std::max(AppSetDataCtrl::Instance()->MusicGain(), 0.0f);
    mixer.SetVolume(voice_, volume, volume);
    mixer.Play(voice_);
    taps_.clear();
    if (TimingView* view = GetTimingView()) {
        view->SetTaps(0, static_cast<int>(clicks_.size()));
        if (view->result) view->result->text.clear();
    }
}

// Can be called repeatedly or with nothing running: the voice and the flag are each cleared once
// handled, so a second call does nothing.
void TimingViewCtrl::StopClicks() {
    if (voice_ != 0) {
        platform::AudioMixer().ReleaseVoice(voice_);
        voice_ = 0;
    }
    if (menuMusicPaused_) {
        menuMusicPaused_ = false;
        if (platform::AudioSource* music = CommonComs::AudioSour) music->Play();
    }
}

double TimingViewCtrl::HeardMs() const {
    if (voice_ == 0 || !clip_) return 0.0;
    const double frame = platform::AudioMixer().HeardFrame(voice_, platform::HeardDeviceFrame());
    // Frames to milliseconds: at 44100 frames a second, frame 66150 is 1500 ms.
    return frame * 1000.0 / clip_->sampleRate;
}

void TimingViewCtrl::Frame() {
    // Past this point clip_ is set too, because StartClicks makes it before it asks for a voice.
    if (!Running()) return;
    TimingView* view = GetTimingView();
    const double heard = HeardMs();
    const platform::PointerState& pointer = platform::Pointer();
    if (pointer.pressed && view && view->pad &&
        platform::RectangleContainsScreenPoint(view->pad, pointer.position, CommonComs::UICamera)) {
        // Stored without either offset applied, so the median is a complete audio offset that
        // replaces the old one rather than a correction to add to it.
        taps_.push_back(heard);
        view->SetTaps(static_cast<int>(taps_.size()), static_cast<int>(clicks_.size()));
    }
    if (view) {
        // As the run draws blocks: the song clock (the audio offset taken off) with the visual
        // offset on top.
        AppSetDataCtrl* settings = AppSetDataCtrl::Instance();
        // Heard at 1300 with an audio offset of 40 and a visual offset of 15, the drawn time is
        // 1275; the next click is 1500, so the marker stands 225 / 500 = 0.45 beats above the
        // line.
        const double drawn = heard - platform::MusicOffsetMs() + settings->VisualOffsetMs();
        // Stays in use once the last click has passed; the distance then turns negative and
        // SetMarker holds the block on the line.
        double next = clicks_.back();
        for (double click : clicks_) {
            if (click >= drawn) {
                next = click;
                break;
            }
        }
        view->SetMarker(static_cast<float>((next - drawn) / timing::kClickEveryMs));
    }
    // The last click is at 6500, so the session ends from 6750 on, where later taps would be too
    // far from it to match. Finished covers a voice that ends before that.
    if (heard >= clicks_.back() + timing::kClickEveryMs / 2.0 || platform::AudioMixer().Finished(voice_))
        Finish();
}

void TimingViewCtrl::Finish() {
    last_ = timing::Calibrate(taps_, clicks_);
    hasResult_ = true;
    // Clears voice_, so the next Frame returns early and Finish runs once per track. The taps stay
    // until the next start.
    StopClicks();
    TimingView* view = GetTimingView();
    if (view) view->SetMarker(1.0f);  // at rest at the top until the next track
    if (last_.verdict == timing::Verdict::Ok) {
        AppSetDataCtrl::Instance()->SetAudioOffset(last_.offsetMs);
        platform::Logf(platform::LogLevel::Info, kTag, "{} taps, {:.0f} ms apart at most: audio offset {} ms",
                       last_.taps, last_.spreadMs, last_.offsetMs);
        if (view) view->SetAudioOffset(last_.offsetMs);
        return;
    }
    // Only the two failing verdicts get here, and the stored offset remains as it was.
    platform::Logf(platform::LogLevel::Info, kTag, "{} taps{}: try again, nothing stored", last_.taps,
                   last_.verdict == timing::Verdict::TooUneven
                       ? fmt::format(", {:.0f} ms apart", last_.spreadMs)
                       : std::string(", fewer than ") + std::to_string(timing::kMinTaps));
    if (view) SetLabel(view->result, LanguageID::timing_again);
}

void TimingViewCtrl::StepVisual(int delta) {
    AppSetDataCtrl* settings = AppSetDataCtrl::Instance();
    settings->SetVisualOffset(settings->VisualOffsetMs() + delta);
    // Shows the value read back from the settings rather than the sum computed here, so the label
    // matches what they report.
    if (TimingView* view = GetTimingView()) view->SetVisualOffset(settings->VisualOffsetMs());
}
