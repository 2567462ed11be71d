/*
 * Maps a line of the translation table to a row, and a Country code to the column that holds its
 * text. For reading, CsvDataTools pairs the entries of Fields() with the cells of a line by
 * position. For lookup, Column() returns a pointer to member instead of a text, so LanguageMgr can
 * apply it to the row it found and InterfaceLanguageOf can compare columns with no row at hand. A
 * new language therefore needs a member, a Fields() entry, a case in Column() and an entry in the
 * interface language list.
 */
#pragma once
// A row of the translation table: the text id, its name, a translator's note and one column
// per language.

#include <array>
#include <cstdint>
#include <string>

#include "config/Country.h"
#include "config/CsvField.h"

struct Language {
    // The first cell is used twice: the reader parses it as the row key and also stores it here.
    int32_t id = 0;  // the LanguageID
    std::string key;
    std::string beizhu;  // translator's note, never shown
    std::string English;
    std::string Chinese;
    std::string Ukrainian;
    std::string Russian;
    std::string hun;
    std::string Indonesian;
    std::string Turkish;
    std::string German;
    std::string Italian;
    std::string Japanese;
    std::string French;
    std::string polish;
    std::string Persian;
    std::string Thai;
    std::string Romanian;
    std::string Portuguese;
    std::string Spanish;
    std::string Vietnamese;
    std::string Arabic;
    std::string Korean;
    std::string Malaysian;

    static constexpr std::string_view TypeName = "Language";
    // The header line is skipped without being compared, so swapping two entries would show one
    // language's text for another with nothing logged. Cells are split at every comma, so a comma
    // inside a text moves all later languages one column on. A short line leaves the remaining
    // texts empty and logs one message: with 10 cells, id to Turkish are filled and German is the
    // field named in the log.
    static constexpr std::array<CsvField<Language>, 24> Fields() {
        return {{{"id", &Language::id},
                 {"key", &Language::key},
                 {"beizhu", &Language::beizhu},
                 {"English", &Language::English},
                 {"Chinese", &Language::Chinese},
                 {"Ukrainian", &Language::Ukrainian},
                 {"Russian", &Language::Russian},
                 {"hun", &Language::hun},
                 {"Indonesian", &Language::Indonesian},
                 {"Turkish", &Language::Turkish},
                 {"German", &Language::German},
                 {"Italian", &Language::Italian},
                 {"Japanese", &Language::Japanese},
                 {"French", &Language::French},
                 {"polish", &Language::polish},
                 {"Persian", &Language::Persian},
                 {"Thai", &Language::Thai},
                 {"Romanian", &Language::Romanian},
                 {"Portuguese", &Language::Portuguese},
                 {"Spanish", &Language::Spanish},
                 {"Vietnamese", &Language::Vietnamese},
                 {"Arabic", &Language::Arabic},
                 {"Korean", &Language::Korean},
                 {"Malaysian", &Language::Malaysian}}};
    }

    // The translation column shown for a language; English for any language without one.
    static constexpr std::string Language::*Column(Country country) {
        switch (country) {
            case Country::Arabic:
                return &Language::Arabic;
            case Country::Chinese:
            // Two codes share this column, so a column alone does not tell which of them was asked
            // for.
            case Country::ChineseSimplified:
                return &Language::Chinese;
            case Country::French:
                return &Language::French;
            case Country::German:
                return &Language::German;
            case Country::Hungarian:
                return &Language::hun;
            case Country::Indonesian:
                return &Language::Indonesian;
            case Country::Italian:
                return &Language::Italian;
            case Country::Japanese:
                return &Language::Japanese;
            case Country::Korean:
                return &Language::Korean;
            case Country::Polish:
                return &Language::polish;
            case Country::Portuguese:
                return &Language::Portuguese;
            case Country::Romanian:
                return &Language::Romanian;
            // A profile that stores Belarusian shows Russian text; the interface language list has
            // to pair the two in the same way.
            case Country::Belarusian:
                return &Language::Russian;
            case Country::Spanish:
                return &Language::Spanish;
            case Country::Thailanguage:
                return &Language::Thai;
            case Country::Turkish:
                return &Language::Turkish;
            case Country::Ukrainian:
                return &Language::Ukrainian;
            case Country::Vietnamese:
                return &Language::Vietnamese;
            case Country::Farsi:
                return &Language::Persian;
            case Country::BahasaMelayu:
                return &Language::Malaysian;
            // LanguageMgr casts plain numbers to Country, so a code with no case above can arrive
            // here. It still gets a real column, and callers need no null check.
            default:
                return &Language::English;
        }
    }
};
