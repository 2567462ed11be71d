#pragma once
// Older values kept directly in the key-value store, without a file: per-song stars by mode
// and the two key counters.

#include <string>

class DataManager {
  public:
    // Stars of the song in a mode (1 = Simple, 2 = Full, 3 = Difficult); 0 when unknown.
    static int getSongStar(int songId, int gameModel);
    static void setSongStar(int songId, int star, int gameModel);

    // Collected keys, kept between 0 and 3.
    static int getHasKeys();
    static void addHasKeys(int num);

    static int GetChestKey();
    static void AddChestKey(int num);

    static std::string SongStarKey(int songId) { return std::to_string(songId) + "_star"; }
};
