#pragma once
// Save values by name, as the save files spell them: "userData.goldCount" is the field
// goldCount of the record in /json/userData.json, read from its controller (so a value the
// game changed but has not written yet counts). Lists take an index ("songDatas[0]") or pick
// the first element whose field has a value ("songDatas[songID=2209].Stars"). "prefs.KEY" is
// an entry of the key-value store ("prefs.getKeys", "prefs.2209_star").

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The value; none with `why` (an unknown file or field, a list index out of range).
std::optional<nlohmann::ordered_json> LookUpSaveValue(std::string_view name, std::string& why);

// The names a lookup may start with ("userData", "equip" …, "prefs"), comma-separated.
std::string SaveFileNames();

}  // namespace app
