#pragma once
// The songs whose audio ships inside the application instead of being downloaded.

#include <algorithm>
#include <array>
#include <cstdint>

struct SongCommonData {
    static constexpr std::array<int32_t, 2> CommonSongs{2209, 2253};
    static constexpr bool InStreaming(int32_t _songId) {
        return std::find(CommonSongs.begin(), CommonSongs.end(), _songId) != CommonSongs.end();
    }
};
