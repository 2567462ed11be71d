/*
 * Plays one song as looping background music and decodes it only when the earlier clip can't be
 * reused. Play asks Clip first; on a miss it starts a decode whose callback keeps the clip and
 * hands it to AudioMgr.
 */
#include "music/BuiltInMusic.h"

#include "frame/IEnumeratorMgr.h"
#include "music/AudioMgr.h"
#include "platform/core/Log.h"

std::shared_ptr<platform::AudioClip> BuiltInMusic::Clip() const {
    auto clip = kept_.lock();
    IEnumeratorMgr* runner = IEnumeratorMgr::Instance();
    if (!clip || !runner || runner->clip != clip) return nullptr;
    return clip;
}

void BuiltInMusic::Play(std::function<bool()> startWhenLoaded) {
    if (auto clip = Clip()) {
        AudioMgr::Instance()->PlayBgMusic(clip);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    IEnumeratorMgr::StreamingLoadMp3(
        songId_,
        [this, alive,
         startWhenLoaded = std::move(startWhenLoaded)](const std::shared_ptr<platform::AudioClip>& clip) {
            // The object may be destroyed while the decode runs, which ends alive_; no member may
            // be touched before this check.
            if (alive.expired()) return;
            kept_ = clip;
            if (!startWhenLoaded || startWhenLoaded()) AudioMgr::Instance()->PlayBgMusic(clip);
        },
        [](int id) {
            platform::Logf(platform::LogLevel::Warning, "audio", "background music {} is unavailable", id);
        });
}
