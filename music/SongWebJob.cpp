#include "music/SongWebJob.h"

#include "frame/IEnumeratorMgr.h"

bool StartSongWebJob(std::function<bool()> step) {
    IEnumeratorMgr* runner = IEnumeratorMgr::Instance();
    if (!runner || !step) return false;
    runner->StartJob(std::move(step));
    return true;
}
