#pragma once
// Which main-menu page was shown last; read to choose the coins dialog.

#include <cstdint>

enum class MainSwitch : int32_t {
    None = 0,
    Music = 1,
    Equip = 2,
    Store = 3,
    Scene = 4,
    Setting = 5,
    Fruit = 6,
};
