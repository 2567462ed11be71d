#pragma once
// The languages by code. Codes 1 to 40 are also the ones the device reports its language by.

#include <cstdint>

enum class Country : int32_t {
    None = 0,
    Arabic = 1,
    Chinese = 6,
    English = 10,
    French = 14,
    German = 15,
    Hungarian = 18,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Belarusian = 30,  // stands for Russian
    Spanish = 34,
    Thailanguage = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    Farsi = 100,
    BahasaMelayu = 101,
};
