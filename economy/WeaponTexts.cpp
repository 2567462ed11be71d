/*
 * Turns a weapon id into display texts by scanning a fixed table of text keys, then asking the
 * language manager for the two strings of the matching row.
 */
#include "economy/WeaponTexts.h"

#include "config/LanguageID.h"
#include "config/LanguageMgr.h"

// Texts are fetched anew on each call and returned as the caller's own strings, so a screen must
// call again after a language change.
WeaponTexts WeaponTextsOf(int32_t id) {
    struct Row {
        int32_t id;
        // Both keys share one type, so a row with them swapped would still compile and show the
        // description as the name.
        LanguageID name, describe;
    };
    // Row order is free because the scan compares ids one by one; with a repeated id the first row
    // wins. Id 2015 passes five rows and matches the sixth.
    static constexpr Row kRows[] = {
        {1, LanguageID::weapon_jinglebell, LanguageID::weapon_jinglebellds},
        {2, LanguageID::weapon_accurate, LanguageID::weapon_accurateds},
        {3, LanguageID::weapon_comet, LanguageID::weapon_cometds},
        {2000, LanguageID::weapon_throwingaxe, LanguageID::weapon_throwingaxeds},
        {2001, LanguageID::weapon_lollipop, LanguageID::weapon_lollipopds},
        {2015, LanguageID::weapon_mjolnir, LanguageID::weapon_mjolnirds},
        {2016, LanguageID::weapon_bullet, LanguageID::weapon_bulletds},
        {2023, LanguageID::weapon_darts, LanguageID::weapon_dartsds},
        {2024, LanguageID::weapon_missile, LanguageID::weapon_missileds},
        {2027, LanguageID::weapon_boomerang, LanguageID::weapon_boomerangds},
        {2028, LanguageID::weapon_shuriken, LanguageID::weapon_shurikends},
        {15801, LanguageID::weapon_wishfulgoldenhoop, LanguageID::weapon_wishfulgoldenhoopds},
        {15802, LanguageID::weapon_doublewarglaive, LanguageID::weapon_doublewarglaiveds},
        {15803, LanguageID::weapon_excalibur, LanguageID::weapon_excaliburds},
        {15804, LanguageID::weapon_pufferfish, LanguageID::weapon_pufferfishds},
        {15805, LanguageID::weapon_deathscythe, LanguageID::weapon_deathscytheds},
        {15806, LanguageID::weapon_infinitegloves, LanguageID::weapon_infiniteglovesds},
        {15807, LanguageID::weapon_piratehook, LanguageID::weapon_piratehookds},
        {15808, LanguageID::weapon_littleyellowduck, LanguageID::weapon_littleyellowduckds},
        {15809, LanguageID::weapon_toyshark, LanguageID::weapon_toysharkds},
        {15810, LanguageID::weapon_moonship, LanguageID::weapon_moonshipds},
    };
    for (const Row& row : kRows) {
        if (row.id != id) continue;
        LanguageMgr* lang = LanguageMgr::Instance();
        return {lang->GetString(row.name), lang->GetString(row.describe)};
    }
    // An unlisted id, such as 4, ends here without touching the language manager.
    return {};
}
