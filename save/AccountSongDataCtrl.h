#pragma once
// Owner of the record of songs finished at least once.

#include <string_view>

#include "save/AccountSongData.h"
#include "save/DataCtrl.h"

class AccountSongDataCtrl : public DataCtrl<AccountSongDataCtrl, AccountSongData> {
  public:
    static constexpr std::string_view FileName = "/json/accountSongIDs.json";

    void AddIDFirst(int _id);
    bool HasIdInFirst(int _id);
    // Empties the list in memory only; the file keeps it until the next marked write.
    void ClearData1() { data().FirstSongIDs.clear(); }
};
