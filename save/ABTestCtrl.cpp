/*
 * Loads the group from the profile through the same setter that stores it, so loading also writes
 * back.
 */
#include "save/ABTestCtrl.h"

#include "save/UserDataCtrl.h"

void ABTestCtrl::InitABTestGroup() { SetABTest(UserDataCtrl::Instance()->GetABString()); }

void ABTestCtrl::SetABTest(ABTest value) {
    m_ABTest = value;
    UserDataCtrl::Instance()->SetABString(value);
}
