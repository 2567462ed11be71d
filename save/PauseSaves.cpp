#include "save/PauseSaves.h"

#include "save/AccountSongDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/LogEventDataCtrl.h"
#include "save/SceneDataCtrl.h"
#include "save/UserDataCtrl.h"

void WritePauseSaves() {
    UserDataCtrl::Instance()->WriteData();
    EquipDataMgr::Instance()->WriteData();
    SceneDataCtrl::Instance()->WriteData();
    LogEventDataCtrl::Instance()->WriteData();
    AccountSongDataCtrl::Instance()->WriteData();
}
