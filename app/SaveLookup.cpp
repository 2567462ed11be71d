/*
 * Resolves a dotted name to a value in the live save records or the key-value store. The part
 * before the first dot picks the source; a record is then turned into JSON and walked one field or
 * list selector at a time, with the path walked so far kept for messages. The first step that
 * cannot be taken ends the lookup with a reason. Values are handed out as copies, so changing one
 * does not touch the save.
 */
#include "app/SaveLookup.h"

#include <array>
#include <charconv>
#include <functional>

#include <fmt/format.h>

#include "platform/store/KeyValueStore.h"
#include "save/AccountSongDataCtrl.h"
#include "save/AppSetDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/GradeDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/OreDataMgr.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"

namespace app {
namespace {

// "/json/userData.json" → "userData".
constexpr std::string_view Stem(std::string_view fileName) {
    // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so nothing is cut. Without a '.'
    // the substr below likewise keeps the whole name.
    fileName.remove_prefix(fileName.rfind('/') + 1);
    return fileName.substr(0, fileName.rfind('.'));
}

// One searchable record: the name a lookup uses, and a function that turns the controller's
// present data into JSON. `name` is a view into the controller's FileName, not a copy.
struct SaveFile {
    std::string_view name;
    nlohmann::ordered_json (*record)();
};

// The lambda captures nothing, so it converts to a plain function pointer; the controller is fixed
// by the template argument. Instance() is called when a record is read, not when the table is
// built.
template <typename Ctrl>
SaveFile FileOf() {
    return {Stem(Ctrl::FileName), [] { return nlohmann::ordered_json(Ctrl::Instance()->data()); }};
}

// Adding a controller here makes its file both searchable and listed in the messages.
const std::array<SaveFile, 9>& Files() {
    static const std::array<SaveFile, 9> files{
        FileOf<UserDataCtrl>(),   FileOf<AccountSongDataCtrl>(), FileOf<EquipDataMgr>(),
        FileOf<SceneDataCtrl>(),  FileOf<OreDataMgr>(),          FileOf<GradeDataCtrl>(),
        FileOf<SingInDataCtrl>(), FileOf<AppSetDataCtrl>(),      FileOf<LogEventDataCtrl>(),
    };
    return files;
}

std::string FieldNames(const nlohmann::ordered_json& object) {
    std::string names;
    for (const auto& [key, value] : object.items()) {
        if (!names.empty()) names += ", ";
        names += key;
    }
    return names;
}

// Compares a JSON value with the text of a selector. Numbers compare as doubles, and the whole
// text must parse: "2209" matches 2209, "2209x" does not. Null, lists and objects match nothing.
bool SameValue(const nlohmann::ordered_json& value, std::string_view wanted) {
    if (value.is_string()) return value.get<std::string>() == wanted;
    if (value.is_number()) {
        double w = 0.0;
        auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), w);
        return ec == std::errc{} && end == wanted.data() + wanted.size() && value.get<double>() == w;
    }
    if (value.is_boolean()) return (value.get<bool>() ? "true" : "false") == wanted;
    return false;
}

// One "[…]" selector applied to a list.
const nlohmann::ordered_json* Select(const nlohmann::ordered_json& list, std::string_view selector,
                                     const std::string& at, std::string& why) {
    if (!list.is_array()) {
        why = at + " is not a list";
        return nullptr;
    }
    // Only the first '=' splits the selector, so the wanted value may hold more of them. Elements
    // that are not objects or lack the field are passed over.
    if (size_t eq = selector.find('='); eq != std::string_view::npos) {
        const std::string field(selector.substr(0, eq));
        const std::string_view wanted = selector.substr(eq + 1);
        for (const auto& element : list) {
            if (element.is_object() && element.contains(field) && SameValue(element[field], wanted))
                return &element;
        }
        why = at + " has no element with " + std::string(selector);
        return nullptr;
    }
    size_t index = 0;
    auto [end, ec] = std::from_chars(selector.data(), selector.data() + selector.size(), index);
    // The index is unsigned and must use up the selector, so "-1", "1x", an empty "[]" and a
    // number too large for size_t all end here.
    if (ec != std::errc{} || end != selector.data() + selector.size()) {
        why = "'[" + std::string(selector) + "]' is neither an index nor field=value";
        return nullptr;
    }
    if (index >= list.size()) {
        why = at + " has " + std::to_string(list.size()) + " elements, no [" + std::to_string(index) + "]";
        return nullptr;
    }
    return &list[index];
}

// A key-value entry: the whole rest is the key ("2209_star"); a whole number reads as one.
std::optional<nlohmann::ordered_json> LookUpPref(std::string_view key, std::string& why) {
    if (!platform::HasPrefs() || !platform::Prefs().HasKey(key)) {
        why = fmt::format("no key-value entry '{}'", key);
        return std::nullopt;
    }
    const std::string text = platform::Prefs().GetString(key);
    int64_t number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Only text that is a whole int64 from end to end becomes a number. "12" reads as 12, while
    // "2.5", "12 " and an empty entry stay text.
    if (!text.empty() && ec == std::errc{} && end == text.data() + text.size())
        return nlohmann::ordered_json(number);
    return nlohmann::ordered_json(text);
}

}  // namespace

std::string SaveFileNames() {
    std::string names;
    for (const SaveFile& f : Files()) {
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    return names + ", prefs";
}

std::optional<nlohmann::ordered_json> LookUpSaveValue(std::string_view name, std::string& why) {
    const size_t dot = name.find('.');
    const std::string_view file = name.substr(0, dot);
    // Everything after the first dot is the key, so dots and brackets in it are not taken as path
    // steps.
    if (file == "prefs" && dot != std::string_view::npos) return LookUpPref(name.substr(dot + 1), why);
    const SaveFile* found = nullptr;
    for (const SaveFile& f : Files()) {
        if (f.name == file) found = &f;
    }
    if (!found) {
        why = "no save file '" + std::string(file) + "' (files: " + SaveFileNames() + ")";
        return std::nullopt;
    }
    // `at` points into this local copy, so the copy has to live until the value is returned.
    const nlohmann::ordered_json record = found->record();
    const nlohmann::ordered_json* at = &record;
    std::string where(file);
    std::string_view rest = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    // For "songDatas[songID=2209].Stars" the first pass takes "songDatas" and leaves
    // "[songID=2209].Stars", the second picks the element and drops the dot, and the third takes
    // "Stars". A name with no path gives the whole record.
    while (!rest.empty()) {
        if (rest.front() == '[') {
            // The closing bracket is looked for before any dot, so a selector such as [speed=1.5]
            // stays in one piece.
            const size_t close = rest.find(']');
            if (close == std::string_view::npos) {
                why = "a '[' is not closed in " + std::string(name);
                return std::nullopt;
            }
            // `where` still names the list itself here, which is what Select's messages need; the
            // selector is added once it has matched.
            at = Select(*at, rest.substr(1, close - 1), where, why);
            if (!at) return std::nullopt;
            where += std::string(rest.substr(0, close + 1));
            rest.remove_prefix(close + 1);
            if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
            continue;
        }
        const size_t end = rest.find_first_of(".[");
        const std::string key(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
        if (at->is_array()) {
            // "songDatas.0" reads as "songDatas[0]".
            at = Select(*at, key, where, why);
            if (!at) return std::nullopt;
            where += "[" + key + "]";
            continue;
        }
        // The test must come before the lookup below: operator[] on a const object requires the
        // key to exist.
        if (!at->is_object() || !at->contains(key)) {
            why = fmt::format("{} has no field '{}'", where, key);
            if (at->is_object()) why += " (fields: " + FieldNames(*at) + ")";
            return std::nullopt;
        }
        at = &(*at)[key];
        where += "." + key;
    }
    return *at;
}

}  // namespace app
