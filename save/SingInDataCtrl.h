#pragma once
// Owner of the sign-in record.

#include <string_view>

#include "save/DataCtrl.h"
#include "save/SingInData.h"

class SingInDataCtrl : public DataCtrl<SingInDataCtrl, SingInData> {
  public:
    static constexpr std::string_view FileName = "/json/singIn.json";

    // Claims the next day, writes at once, then announces the close of the sign-in.
    void SingIn();
};
