#pragma once
// The A/B test groups a profile can name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ABTest : int32_t {
    Undefined = 0,
    Archive = 1,
    Base = 2,
    ExpertMdx = 3,
    CoinGt = 4,
    EquipEt = 5,
    LanguageAd = 6,
    ChestSdx = 7,
    CustomSg = 8,
    SdxSg = 9,
};

// The member name ("Archive"); "Undefined" for a value that names no member.
std::string ABTestName(ABTest value);
// The member with exactly this name; none when the text names no member.
std::optional<ABTest> ABTestFromName(std::string_view name);
