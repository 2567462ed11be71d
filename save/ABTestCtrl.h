#pragma once
// The player's A/B test group, kept by name in the profile.

#include "frame/Singleton.h"
#include "save/ABTest.h"

class ABTestCtrl : public Utils::Singleton<ABTestCtrl> {
  public:
    using ABTest = ::ABTest;

    ABTest m_ABTest = ABTest::Undefined;

    // The group the profile names; a profile naming none is rewritten with "Undefined".
    void InitABTestGroup();
    // Stores the group here and its name in the profile (marked changed).
    void SetABTest(ABTest value);
};
