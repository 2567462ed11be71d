#pragma once
// Names of the one-shot sounds; each clip is the resource "Audio/" + name.

#include <string_view>

struct ShotName {
    static constexpr std::string_view Btn1 = "btn1";
    static constexpr std::string_view Btn2 = "btn2";
    static constexpr std::string_view Btn3 = "btn3";
    static constexpr std::string_view Eroor = "error";
    static constexpr std::string_view Gold = "gold";
    static constexpr std::string_view overWin = "overWin";
    static constexpr std::string_view getGold = "getgold";
    static constexpr std::string_view cutDown1 = "4-1";
    static constexpr std::string_view cutDown2 = "1-0";
    static constexpr std::string_view oreHappy = "orehappy";
    static constexpr std::string_view oreSlider = "oreslider";
    static constexpr std::string_view oreTap = "oretap";
    static constexpr std::string_view oreget = "getore";
    static constexpr std::string_view getequip = "getequip";
};
