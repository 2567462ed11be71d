/*
 * Plays a short excerpt of one song at a time on the shared music source. Start launches an
 * asynchronous decode, Tick polls it each frame, begins playback and watches for the end, and
 * Finish is the single way out for a started preview. songId_ is the master state: -1 means idle,
 * and otherwise either request_ is set (decoding) or playing_ is true.
 */
#include "ui/SongPreview.h"

#include <filesystem>

#include "frame/CommonComs.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "music/AuditionMgr.h"
#include "music/SongWebMgr.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"
#include "ui/MainBGViewCtrl.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr const char* kTag = "preview";

// The built-in copy wins over the cached one. An empty path means the song is on neither. With the
// error_code overload a failed lookup counts as absent and does not throw.
std::filesystem::path SongFile(int songId) {
    auto builtIn = platform::ContentFolder() / "mp3" / (std::to_string(songId) + ".mp3");
    std::error_code ec;
    if (std::filesystem::exists(builtIn, ec)) return builtIn;
    if (SongWebMgr::IsCached(songId)) return SongWebMgr::CacheFile(songId);
    return {};
}

// Looks before asking for the instance, so a preview never creates the song list's controller.
SongViewCtrl* ListCtrl() { return SongViewCtrl::HasInstance() ? SongViewCtrl::Instance() : nullptr; }

}  // namespace

SongPreview::SongPreview() {
    if (auto* time = Utils::Time::TimeMgr::Instance()) {
        time->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float) {
            // The handler stays registered and holds a bare pointer, so it checks that this object
            // is still the singleton before using it.
            if (HasInstance() && Instance() == this) Tick();
        });
    }
}

void SongPreview::Start(int songId) {
    if (songId == songId_) return;
    // No menu music here, since another preview is about to take the source.
    if (songId_ != -1) Finish(false);
    const std::filesystem::path file = SongFile(songId);
    if (file.empty()) {
        platform::Logf(platform::LogLevel::Info, kTag, "song {} is not on the device yet: no preview",
                       songId);
        // The tapped row has already raised its full overlay, and no decode will follow to take it
        // down.
        if (SongViewCtrl* list = ListCtrl()) list->HideMask(songId);
        return;
    }
    songId_ = songId;
    AuditionMgr::Instance()->ClickID = songId;
    // Only the excerpt is decoded: a whole song would hold 10 MiB a minute while it is cut.
    request_ = platform::DecodeMp3ExcerptAsync(file, kStartShare, kSeconds);
}

void SongPreview::Stop(bool resumeMenuMusic) {
    // With nothing running the call has no effect, so of two calls in a row the first one decides
    // whether the menu music returns.
    if (songId_ == -1) return;
    Finish(resumeMenuMusic);
}

void SongPreview::Finish(bool resumeMenuMusic) {
    // Kept aside because songId_ is cleared before the list is told which song stopped.
    const int id = songId_;
    if (request_) request_->Cancel();
    request_.reset();
    if (playing_ && CommonComs::AudioSour) CommonComs::AudioSour->Stop();
    playing_ = false;
    clip_.reset();
    songId_ = -1;
    // Cleared just when it still names this song; another click may have replaced it.
    if (AuditionMgr::Instance()->ClickID == id) AuditionMgr::Instance()->ClickID = -1;
    if (SongViewCtrl* list = ListCtrl()) {
        list->HideMask(id);
        list->SetAuditionState(id, SongItemView::AuditionState::Pause);
    }
    // Only over the menu: a run that is starting has its own sound.
    if (resumeMenuMusic && GameLogic::Instance()->State() == GameState::Wind && MainBGViewCtrl::HasInstance())
        MainBGViewCtrl::Instance()->PlayBGMusic();
}

void SongPreview::Tick() {
    if (songId_ == -1) return;
    // A run took the stage: its scene stops the music source, and the preview gives way.
    const GameState state = GameLogic::Instance()->State();
    if (state != GameState::Wind && state != GameState::Account) {
        Finish(false);
        return;
    }
    if (request_) {
        if (!request_->isDone()) return;
        // Moving the request out switches the following frames to the end-of-excerpt check below.
        auto request = std::move(request_);
        if (!request->clip || request->clip->Empty() || !CommonComs::AudioSour) {
            platform::Logf(platform::LogLevel::Warning, kTag, "song {} cannot be previewed: {}", songId_,
                           request->error.empty() ? "no music source" : request->error);
            Finish(true);
            return;
        }
        clip_ = request->clip;
        clip_->name += " preview";
        platform::AudioSource* source = CommonComs::AudioSour;
        source->Stop();
        source->SetClip(clip_);
        source->SetLoop(false);
        source->Play();
        playing_ = true;
        // Uses the clip's real length, which can differ from kSeconds: a 12-second clip started at
        // time 100 ends at 112.
        endsAt_ = platform::GameTime() + clip_->LengthSeconds();
        if (SongViewCtrl* list = ListCtrl()) {
            list->HideMask(songId_);
            list->SetAuditionState(songId_, SongItemView::AuditionState::Play);
        }
        return;
    }
    // Besides the time limit, a source that was stopped elsewhere or has gone ends the preview, so
    // the row does not go on showing it as playing.
    if (playing_ &&
        (platform::GameTime() >= endsAt_ || !CommonComs::AudioSour || !CommonComs::AudioSour->IsPlaying()))
        Finish(true);
}
