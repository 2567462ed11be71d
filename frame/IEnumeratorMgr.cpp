#include "frame/IEnumeratorMgr.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"

namespace {
IEnumeratorMgr* gRunner = nullptr;
}

IEnumeratorMgr::IEnumeratorMgr() { gRunner = this; }

IEnumeratorMgr::~IEnumeratorMgr() {
    if (gRunner == this) gRunner = nullptr;
}

IEnumeratorMgr* IEnumeratorMgr::Instance() { return gRunner; }

void IEnumeratorMgr::Start(Job job) {
    if (resuming_) {
        started_.push_back(std::move(job));
    } else {
        jobs_.push_back(std::move(job));
    }
}

void IEnumeratorMgr::InvokeCall(float seconds, std::function<void()> cb) {
    const double due = platform::GameTime() + seconds;
    Start([due, cb = std::move(cb)] {
        if (platform::GameTime() < due) return false;
        if (cb) cb();
        return true;
    });
}

void IEnumeratorMgr::LoadSceneAsyc(const std::string& sceneName, std::function<void()> initCb) {
    if (gRunner) gRunner->LoadScene(sceneName, std::move(initCb));
}

void IEnumeratorMgr::LoadScene(const std::string& sceneName, std::function<void()> initCb) {
    auto mine = platform::SceneGraph::Instance().LoadSceneAsync(sceneName);
    asyncOperation = mine;
    // Each job serves its own request: a newer one ends this job, so the newer callback is
    // never taken by an older job (the menu's empty scene, then a song's scene at once).
    Start([this, mine, initCb = std::move(initCb)] {
        auto current = asyncOperation;
        if (!current || current != mine) return true;
        if (current->isDone) {
            asyncOperation.reset();
            if (initCb) initCb();
            return true;
        }
        return false;
    });
}

void IEnumeratorMgr::StreamingLoadMp3(int id, ClipCallback success, IdCallback fail) {
    if (gRunner) gRunner->StreamingToLoad(id, std::move(success), std::move(fail));
}

void IEnumeratorMgr::StreamingToLoad(int id, ClipCallback success, IdCallback fail) {
    auto file = platform::ContentFolder() / "mp3" / (std::to_string(id) + ".mp3");
    if (localRequest) localRequest->Cancel();  // only the newest request is served
    // Streamed: menu music decoded whole would hold 7 to 8 MiB for as long as it is kept.
    localRequest = platform::OpenMp3StreamAsync(file);
    // Each job serves its own request: a newer one (or SetLocalState) ends it without a call.
    Start([this, id, file, mine = localRequest, success = std::move(success), fail = std::move(fail)] {
        auto request = localRequest;
        if (!request || request != mine) return true;
        if (!request->isDone()) return false;
        localRequest.reset();
        if (!request->clip || request->clip->Empty()) {
            platform::Logf(platform::LogLevel::Error, "jobs", "built-in song {} failed to open: {}",
                           file.string(), request->error);
            if (fail) fail(id);
            return true;
        }
        clip = request->clip;  // releases the clip held before
        if (success) success(clip);
        return true;
    });
}

void IEnumeratorMgr::SetLocalState() {
    if (localRequest) localRequest->Cancel();
    localRequest.reset();
}

float IEnumeratorMgr::GetSceneAndMusicProgress(int) const {
    if (!asyncOperation) return 0.0f;
    if (asyncOperation->isDone) return 1.0f;
    return asyncOperation->progress;
}

void IEnumeratorMgr::ResumeJobs() {
    current_.swap(jobs_);  // jobs_ takes the emptied storage of the last frame
    resuming_ = true;
    stopped_ = false;
    for (auto& job : current_) {
        if (stopped_) break;
        if (!job()) jobs_.push_back(std::move(job));
    }
    current_.clear();
    resuming_ = false;
    if (stopped_) {
        jobs_.clear();
    } else {
        for (auto& job : started_) jobs_.push_back(std::move(job));
    }
    started_.clear();
}

void IEnumeratorMgr::SetRunning(bool running) {
    if (!running) {
        stopped_ = true;
        jobs_.clear();
        started_.clear();
    }
}
