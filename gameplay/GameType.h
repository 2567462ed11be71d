#pragma once
// The modes of a run: how it ends (normal or endless chain), its length class and the
// difficulty chosen before it.

#include <cstdint>

// How a run ends: a normal run ends with the coin lane and the rewards, an endless one
// replays the same song faster.
enum class GameType : int32_t { Normal = 1, Endless = 2, Battle = 3 };

enum class SongLenth : int32_t { None = 0, Short = 1, Long = 2, Custom = 3 };

enum class DifficultyModel : int32_t { None = 0, Difficulty = 1 };

enum class GameModel : int32_t { Simple = 1, Full = 2, Difficult = 3 };
