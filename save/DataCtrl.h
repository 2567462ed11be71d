#pragma once
// The generic save controller: owns one record, reads its file on first use, and writes it
// back only when it was marked changed and a write is asked for.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frame/AppConstant.h"
#include "frame/Singleton.h"
#include "platform/core/Log.h"
#include "save/IData.h"
#include "save/JsonDataTool.h"

// TCtrl names its file with `static constexpr std::string_view FileName = "/json/…";`.
template <typename TCtrl, typename TData>
class DataCtrl : public Utils::Singleton<TCtrl>, public IDataCtrl {
  public:
    // The file's full path, fixed when the controller is created.
    std::string nowPath;
    // True when the record in memory differs from the file.
    bool dataChange = false;

    DataCtrl() : nowPath(AppConstant::GetPersistentDataPath() + std::string(TCtrl::FileName)) {}

    std::string path() const override { return nowPath; }

    // The record, read from its file on first access.
    TData& data() override {
        if (!_data) _data.emplace(JsonDataTool::ReadJson<TData>(nowPath, LoadMode::None));
        return *_data;
    }

    bool data(const IData& value) override {
        const auto* record = dynamic_cast<const TData*>(&value);
        if (!record) return false;
        _data = *record;
        return true;
    }

    void ReadData(const std::string& /*_path*/) override { data(); }

    void WriteData() override {
        platform::Logf(platform::LogLevel::Debug, "save", " 吊起 写数据 {}", dataChange);
        if (!dataChange) return;
        JsonDataTool::WriteJson(nowPath, data());
        dataChange = false;
    }

    bool IsLoaded() const { return _data.has_value(); }

  protected:
    // Marks the record changed and writes it at once.
    void Save() {
        dataChange = true;
        WriteData();
    }

    std::optional<TData> _data;
};
