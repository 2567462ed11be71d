#pragma once
// The base of every table manager: the table named by `filePath`, read whole on first use and
// kept for the process. Rows are shared: every caller gets the same object for a key.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/CsvDataTools.h"
#include "config/CsvTable.h"

template <typename T>
class CsvBaseMgr {
  public:
    virtual ~CsvBaseMgr() = default;

    // All rows in file order; empty when the table could not be read.
    std::vector<T*> GetData() {
        Load();
        std::vector<T*> all;
        all.reserve(Datas->Count());
        for (size_t i = 0; i < Datas->Count(); ++i) all.push_back(&Datas->RowAt(i));
        return all;
    }
    // The row with key `_id`, or null.
    T* GetSingleData(int32_t _id) {
        Load();
        return Datas->Find(_id);
    }
    // The row at `index` in file order (below Count()); for walks that must not allocate.
    T* RowAt(size_t index) {
        Load();
        return &Datas->RowAt(index);
    }
    size_t Count() {
        Load();
        return Datas->Count();
    }
    // False when the last load failed (missing resource or a key that is not an integer).
    bool Loaded() {
        Load();
        return loadedOk;
    }

  protected:
    // The table's resource path without extension ("csv/song_list").
    virtual std::string filePath() const = 0;

  private:
    void Load() {
        if (Datas) return;
        std::string path = filePath();
        std::optional<CsvTable<T>> table = CsvDataTools::ReadCsvData<T>(path);
        loadedOk = table.has_value();
        // A table that fails stays empty for the process instead of being retried and
        // logged on every lookup.
        Datas = table ? std::move(*table) : CsvTable<T>{};
    }

    std::optional<CsvTable<T>> Datas;
    bool loadedOk = false;
};
