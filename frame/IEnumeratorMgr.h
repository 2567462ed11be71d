#pragma once
// The runner of resumable jobs: delayed calls, asynchronous scene loads and the decoding of
// built-in songs. Jobs are resumed once per frame on the frame thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneGraph.h"

class IEnumeratorMgr : public platform::Component {
  public:
    using ClipCallback = std::function<void(std::shared_ptr<platform::AudioClip>)>;
    using IdCallback = std::function<void(int)>;

    IEnumeratorMgr();
    ~IEnumeratorMgr() override;
    static IEnumeratorMgr* Instance();

    // Calls cb (when present) after `seconds` of game time.
    void InvokeCall(float seconds, std::function<void()> cb);
    static void LoadSceneAsyc(const std::string& sceneName, std::function<void()> initCb);
    void LoadScene(const std::string& sceneName, std::function<void()> initCb);
    static void StreamingLoadMp3(int id, ClipCallback success, IdCallback fail);
    void StreamingToLoad(int id, ClipCallback success, IdCallback fail);
    // Forgets the built-in decode in progress; its job ends without calling back.
    void SetLocalState();
    float GetSceneAndMusicProgress(int songID) const;

    // A job of another Part's (downloads): resumed once per frame, from the next frame on, until
    // it reports that it has finished.
    void StartJob(std::function<bool()> step) { Start(std::move(step)); }

    // Resumes every job once; called by the frame loop after the background work advanced.
    void ResumeJobs();
    // A disabled runner stops all its jobs without calling back.
    void SetRunning(bool running);
    size_t JobCount() const { return jobs_.size(); }

    std::shared_ptr<platform::AsyncOperation> asyncOperation;
    std::shared_ptr<platform::DecodeRequest> localRequest;
    std::shared_ptr<platform::AudioClip> clip;

  private:
    // A job is resumed until it reports that it has finished.
    using Job = std::function<bool()>;
    void Start(Job job);

    std::vector<Job> jobs_;
    std::vector<Job> started_;  // jobs begun during a resume wait for the next frame
    // The jobs being resumed this frame. Kept, like jobs_, with its storage: a job that waits
    // for a slow load is put back every frame, and a frame allocates nothing for it.
    std::vector<Job> current_;
    bool resuming_ = false;
    bool stopped_ = false;
};
