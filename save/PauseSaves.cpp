#include "save/PauseSaves.h"

#include "save/AccountSongDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/LogEventDataCtrl.h"
#include "save/SaveStep.h"
#include "save/SceneDataCtrl.h"
#include "save/UserDataCtrl.h"

#include "platform/store/DiskWriter.h"

void WritePauseSaves() {
    {
        // One step: whatever else is changed goes with these, all or nothing.
        SaveStep step;
        UserDataCtrl::Instance()->WriteData();
        EquipDataMgr::Instance()->WriteData();
        SceneDataCtrl::Instance()->WriteData();
        LogEventDataCtrl::Instance()->WriteData();
        AccountSongDataCtrl::Instance()->WriteData();
    }
    // The game may be killed in the background without another call: everything handed to
    // the writer thread must be on the disk before this returns.
    platform::WaitForWrites();
    RunDurableConfirmations();
}
