#pragma once
// A candidate for the results screen's suggestions: advertisement-locked songs come first,
// then coin-locked, then owned; within a kind, table order.

#include <cstdint>

struct AccountSongItem {
    int32_t songID = 0;
    // The effective lock kind: 0 owned or free, 1 coin-locked, 2 advertisement-locked.
    int32_t songType = 0;
    // Position in the song table.
    int32_t songIndex = 0;

    // Negative when this comes before `other`.
    int CompareTo(const AccountSongItem& other) const {
        if (songType != other.songType) return songType > other.songType ? -1 : 1;
        if (songIndex != other.songIndex) return songIndex < other.songIndex ? -1 : 1;
        return 0;
    }
    bool operator<(const AccountSongItem& other) const { return CompareTo(other) < 0; }
};
