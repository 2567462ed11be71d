/*
 * Appends a song id only when a linear search finds none, and marks the record changed; writing
 * waits for a later WriteData().
 */
#include "save/AccountSongDataCtrl.h"

#include <algorithm>

#include "platform/core/Log.h"

void AccountSongDataCtrl::AddIDFirst(int _id) {
    if (HasIdInFirst(_id)) return;
    data().FirstSongIDs.push_back(_id);
    platform::Logf(platform::LogLevel::Info, "save", "列表一  加入{}", _id);
    dataChange = true;
}

bool AccountSongDataCtrl::HasIdInFirst(int _id) {
    const auto& ids = data().FirstSongIDs;
    return std::find(ids.begin(), ids.end(), _id) != ids.end();
}
