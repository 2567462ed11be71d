/*
 * Plays looping music and short sounds on the two sources CommonComs holds; either may be null, so
 * each use checks first. Short sounds enter through Sound or BtnSoun, which ask the sound setting,
 * and end in PlayOneShot, which loads and caches the clip. PlayBgMusic takes a ready clip from its
 * caller and records the id and length that curId and ClipLength report.
 */
#include "music/AudioMgr.h"

#include <charconv>

#include "frame/CommonComs.h"
#include "music/AudioClipAsset.h"
#include "music/ShotName.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "save/AppSetDataCtrl.h"

platform::AudioSource* AudioMgr::AudioSour() const { return CommonComs::AudioSour; }

platform::OneShotSource* AudioMgr::AudioShot() const { return CommonComs::AudioShot; }

void AudioMgr::PlayOneShot(std::string_view shotName) {
    // The map's transparent comparator accepts a string_view as it is; a std::string is built only
    // on the first request for a name.
    auto it = OneShot.find(shotName);
    if (it == OneShot.end()) {
        auto clip = LoadMgr::Load<platform::AudioClip>("Audio/" + std::string(shotName));
        it = OneShot.emplace(std::string(shotName), std::move(clip)).first;
    }
    if (!it->second) return;
    if (platform::OneShotSource* shot = AudioShot()) shot->PlayOneShot(it->second);
}

void AudioMgr::Sound(std::string_view shotName) {
    if (AppSetDataCtrl::Instance()->canSound()) PlayOneShot(shotName);
}

void AudioMgr::BtnSoun() {
    if (!AppSetDataCtrl::Instance()->canSound()) return;
    switch (platform::RandomRange(0, 3)) {
        case 0:
            PlayOneShot(ShotName::Btn1);
            break;
        case 1:
            PlayOneShot(ShotName::Btn2);
            break;
        default:
            PlayOneShot(ShotName::Btn3);
            break;
    }
}

void AudioMgr::PlayBgMusic(const std::shared_ptr<platform::AudioClip>& clip) {
    platform::AudioSource* source = AudioSour();
    // Leaving before Stop keeps the current music, curId_ and clipLength_ as they were.
    if (!source || !clip || clip->Empty()) {
        platform::LogWarning(
            "audio", source ? "background music without a clip" : "no music source for the background music");
        return;
    }
    source->Stop();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    // Built-in clips are named by their song id.
    int id = -1;
    auto [end, ec] = std::from_chars(clip->name.data(), clip->name.data() + clip->name.size(), id);
    // The whole name must parse: "12" gives 12, while "12b" stops at the b and gives -1.
    curId_ = ec == std::errc{} && end == clip->name.data() + clip->name.size() ? id : -1;
    clipLength_ = static_cast<int>(clip->LengthSeconds() * 1000.0);
}

void AudioMgr::Pause() {
    if (platform::AudioSource* source = AudioSour()) source->Pause();
}

void AudioMgr::StopAudition() {
    platform::AudioSource* source = AudioSour();
    if (source && source->IsPlaying()) source->Stop();
}

int AudioMgr::PlayingTime() const {
    platform::AudioSource* source = AudioSour();
    return source ? static_cast<int>(source->Time() * 1000.0) : 0;
}
