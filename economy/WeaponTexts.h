#pragma once
// A weapon's name and description in the language in use, for every screen that lists weapons
// (the shop, the pre-run picker, the ore mine).

#include <cstdint>
#include <string>

struct WeaponTexts {
    std::string name;
    std::string describe;
};

// Both empty for an id the language table has no texts for.
WeaponTexts WeaponTextsOf(int32_t id);
