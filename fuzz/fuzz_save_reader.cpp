// Arbitrary bytes as a save file (and as its backup copy) through the game's real read path:
// reading must never crash, always yield a record, and whatever it yields must survive a
// write and read back unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "save/AccountSongDataCtrl.h"
#include "save/AppSetDataCtrl.h"
#include "save/DataManager.h"
#include "save/EquipDataMgr.h"
#include "save/GradeDataCtrl.h"
#include "save/JsonDataTool.h"
#include "save/LogEventDataCtrl.h"
#include "save/OreDataMgr.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"

namespace {

void WriteFile(const std::string& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What was read must come back unchanged from its own text.
template <typename T>
void CheckRoundTrip(const T& record) {
    std::optional<std::string> text = JsonDataTool::ToText(record);
    if (!text) std::abort();
    std::optional<T> again = JsonDataTool::Parse<T>(*text);
    if (!again || !(*again == record)) std::abort();
}

// The controllers read with exactly this call; a fresh controller per input would pile up
// retired singletons.
template <typename Ctrl>
void ReadThroughController(std::string_view bytes, bool asBackup) {
    static const std::string path = Ctrl::Instance()->path();
    if (asBackup) {
        // A damaged file with the input as the backup copy.
        WriteFile(path, "{\"torn");
        platform::Prefs().SetString(path, bytes);
    } else {
        WriteFile(path, bytes);
        platform::Prefs().DeleteKey(path);
    }
    using Record = std::remove_cvref_t<decltype(Ctrl::Instance()->data())>;
    CheckRoundTrip(JsonDataTool::ReadJson<Record>(path, LoadMode::None));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetLogEnabled(false);
    char pattern[] = "/tmp/fuzz_save_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) std::abort();
    platform::Folders folders = platform::DefaultFolders();
    folders.data = dir;
    std::string error;
    if (!platform::InitFolders(folders, &error)) std::abort();
    std::filesystem::create_directories(std::filesystem::path(dir) / "json");
    platform::SetPrefs(platform::KeyValueStore::Open(std::filesystem::path(dir) / "prefs.sqlite"));
    if (!platform::HasPrefs()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool asBackup = (selector & 0x80) != 0;
    switch (selector % 10) {
        case 0:
            ReadThroughController<UserDataCtrl>(bytes, asBackup);
            break;
        case 1:
            ReadThroughController<AccountSongDataCtrl>(bytes, asBackup);
            break;
        case 2:
            ReadThroughController<EquipDataMgr>(bytes, asBackup);
            break;
        case 3:
            ReadThroughController<SceneDataCtrl>(bytes, asBackup);
            break;
        case 4:
            ReadThroughController<OreDataMgr>(bytes, asBackup);
            break;
        case 5:
            ReadThroughController<GradeDataCtrl>(bytes, asBackup);
            break;
        case 6:
            ReadThroughController<SingInDataCtrl>(bytes, asBackup);
            break;
        case 7:
            ReadThroughController<AppSetDataCtrl>(bytes, asBackup);
            break;
        case 8:
            ReadThroughController<LogEventDataCtrl>(bytes, asBackup);
            break;
        default:
            // The older key-value values, stored as text.
            platform::Prefs().SetString("5_star", bytes);
            for (int mode = 0; mode <= 4; ++mode) DataManager::getSongStar(5, mode);
            DataManager::setSongStar(5, 2, 1 + selector % 3);
            break;
    }
    return 0;
}
