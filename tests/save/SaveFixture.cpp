/*
 * Builds and removes the private world a save test runs in, and lets tests look at the files
 * behind the controllers. SetUp goes from folders to store to controllers, so that a controller
 * loading its record finds the new places already set. TearDown goes the other way round: it lets
 * queued writes finish before anything is unloaded. The file helpers make the same wait, since a
 * controller's save reaches the disk on another thread.
 */
#include "tests/save/SaveFixture.h"

#include <fstream>
#include <sstream>

#include "platform/store/DiskWriter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Paths.h"
#include "save/AccountSongDataCtrl.h"
#include "save/AppSetDataCtrl.h"
#include "save/EquipDataMgr.h"
#include "save/GradeDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/OreDataMgr.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"

namespace save_test {

void ResetControllers() { testing_support::ResetSaveControllers(); }

void SaveTest::SetUp() {
    platform::Folders folders = platform::DefaultFolders();
    folders.data = DataFolder();
    std::string error;
    ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
    ReopenPrefs();
    ResetControllers();
    MessageCtrl::ResetInstance();
}

void SaveTest::TearDown() {
    platform::WaitForWrites();  // nothing may land in the folder once it is gone
    ResetControllers();
    MessageCtrl::ResetInstance();
    platform::SetPrefs(nullptr);
}

std::string SaveTest::SavePath(std::string_view fileName) const {
    // Joined as text, not with operator/: a name such as "/json/userData.json" starts with a
    // slash, so operator/ would take it as absolute and drop the data folder.
    return DataFolder().string() + std::string(fileName);
}

void SaveTest::ReopenPrefs() {
    platform::SetPrefs(nullptr);
    auto store = platform::KeyValueStore::Open(PrefsFile());
    // A failed ASSERT leaves only this function, so the caller carries on with no store installed.
    ASSERT_NE(store, nullptr);
    platform::SetPrefs(std::move(store));
}

void SaveTest::CloseKeyValueStore() { platform::SetPrefs(nullptr); }

MessageRecorder::MessageRecorder(std::vector<uint16_t> ids) : ids_(std::move(ids)) {
    RegistEventListen(this);
}

MessageRecorder::~MessageRecorder() {
    // A recorder may outlive the bus it registered with, as after ResetInstance; then there is
    // nothing to leave.
    if (MessageCtrl::HasInstance()) UnRegistEventListen(this);
}

void MessageRecorder::ProcessEvent(const MessageBody& message) {
    // Also the result for a first object of another type, so a sent -1 looks the same as no int.
    int payload = -1;
    if (!message.objs.empty()) {
        if (const int* value = std::any_cast<int>(&message.objs.front())) payload = *value;
    }
    received.emplace_back(message.msgId, payload);
}

std::string ReadText(const std::filesystem::path& file) {
    // The disk as another program would see it: after the writer thread is done.
    platform::WaitForWrites();
    // A missing file gives an empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteRaw(const std::filesystem::path& file, std::string_view text) {
    // A save still queued would land over the damage.
    platform::WaitForWrites();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool ExistsOnDisk(const std::filesystem::path& file) {
    platform::WaitForWrites();
    return std::filesystem::exists(file);
}

void RemoveOnDisk(const std::filesystem::path& file) {
    platform::WaitForWrites();
    std::filesystem::remove(file);
}

}  // namespace save_test
