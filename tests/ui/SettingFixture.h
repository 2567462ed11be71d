#pragma once
// The booted game with the settings, sensitivity and language screens made afresh, and
// helpers to tap them and to tell whether a save file was written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "config/LanguageMgr.h"
#include "frame/Singleton.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backend/headless/HeadlessTap.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/DiskWriter.h"
#include "save/AppSetDataCtrl.h"
#include "save/JsonDataTool.h"
#include "save/UserDataCtrl.h"
#include "tests/ui/UiGame.h"
#include "ui/LanguageViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/SensitivitySetViewCtrl.h"
#include "ui/SettingViewCtrl.h"
#include "ui/SongViewCtrl.h"

namespace settings_test {

inline constexpr const char* kMainRoot = "MainScript/UICamera/Canvas/MainUIRoot/";
inline constexpr const char* kTipsRoot = "MainScript/UICamera/Canvas/TipsUIRoot/";

template <typename C>
void Retire() {
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

inline void RetireScreens() {
    Retire<SettingViewCtrl>();
    Retire<SensitivitySetViewCtrl>();
    Retire<LanguageViewCtrl>();
    Retire<MainViewCtrl>();
    Retire<SongViewCtrl>();
}

struct SettingFixture : ::testing::Test {
    std::unique_ptr<ui_test::UiGame> ui;

    void SetUp() override {
        platform::InitAudio(platform::CreateFrameClockedAudioDriver());
        ui = std::make_unique<ui_test::UiGame>();
        UserDataCtrl::Instance()->WriteNovice();
        RetireScreens();
        for (const char* name : {"MainView", "SongView", "SettingView", "Language"}) {
            if (platform::Node* stale =
                    platform::SceneGraph::Instance().FindByPath(std::string(kMainRoot) + name))
                stale->Destroy();
        }
        ui->Frames(1);
    }
    void TearDown() override {
        RetireScreens();
        ui.reset();
        LanguageMgr::Instance()->m_Country = Country::English;
        LanguageViewCtrl::LastEnum = -1;
        platform::ShutdownAudio();
    }

    void Tap(const std::string& path) {
        platform::headless::TapNode(ui->NextFrame(), path);
        ui->Frames(3);
    }
    // The settings screen opened as a player finds it: after the boot's pre-build.
    SettingViewCtrl* OpenSettings() {
        SettingViewCtrl* ctrl = SettingViewCtrl::Instance();
        if (ctrl->firstOpen) {
            ctrl->OpenFrom();
            ctrl->CloseFrom();
        }
        ctrl->OpenFrom();
        ui->Frames(30);  // the rows' slide-in
        return ctrl;
    }

    static std::filesystem::path SettingsFile() { return AppSetDataCtrl::Instance()->nowPath; }
    static std::filesystem::path ProfileFile() { return UserDataCtrl::Instance()->nowPath; }
    // Removes `file` so that the next write shows as the file coming back.
    // Saves are written off the frame thread: every check first waits for them.
    static void Forget(const std::filesystem::path& file) {
        platform::WaitForWrites();
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    static bool Written(const std::filesystem::path& file) {
        platform::WaitForWrites();
        return std::filesystem::exists(file);
    }
    // The record stored in `file`.
    template <typename T>
    static T OnDisk(const std::filesystem::path& file) {
        platform::WaitForWrites();
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::optional<T> record = JsonDataTool::Parse<T>(text.str());
        EXPECT_TRUE(record.has_value()) << file;
        return record.value_or(T{});
    }
};

}  // namespace settings_test
