/*
 * Converts between group values and their names by scanning one small table, so both directions
 * agree as long as each value and name appears there once.
 */
#include "save/ABTest.h"

#include <array>
#include <utility>

namespace {

// The size is written out, so a new group needs both a row here and a larger count.
constexpr std::array<std::pair<ABTest, std::string_view>, 10> kNames{{
    {ABTest::Undefined, "Undefined"},
    {ABTest::Archive, "Archive"},
    {ABTest::Base, "Base"},
    {ABTest::ExpertMdx, "ExpertMdx"},
    {ABTest::CoinGt, "CoinGt"},
    {ABTest::EquipEt, "EquipEt"},
    {ABTest::LanguageAd, "LanguageAd"},
    {ABTest::ChestSdx, "ChestSdx"},
    {ABTest::CustomSg, "CustomSg"},
    {ABTest::SdxSg, "SdxSg"},
}};

}  // namespace

std::string ABTestName(ABTest value) {
    for (const auto& [member, name] : kNames) {
        if (member == value) return std::string(name);
    }
    return "Undefined";
}

std::optional<ABTest> ABTestFromName(std::string_view name) {
    for (const auto& [member, memberName] : kNames) {
        if (memberName == name) return member;
    }
    return std::nullopt;
}
