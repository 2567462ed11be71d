#include "save/SingInDataCtrl.h"

#include "frame/MessageCtrl.h"
#include "frame/TimeTool.h"

void SingInDataCtrl::SingIn() {
    SingInData& record = data();
    // A day outside the cycle (a damaged file) counts as the end of a cycle.
    int last = record.day >= 0 && record.day <= 7 ? record.day : 7;
    record.day = last + 1 > 7 ? 1 : last + 1;
    record.lastSingInTime = Utils::Time::TimeTool::ToTimestamp();
    Save();
    MessageSend::Send(SingInMes::SingInClose);
}
