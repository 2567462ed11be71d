#pragma once
// The rows of one table: file order kept, lookup by key. Rows never move once the table is
// built, so callers may keep pointers to them.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

template <typename T>
class CsvTable {
  public:
    void Reserve(size_t count) {
        rows.reserve(count);
        index.reserve(count);
    }
    // Keys are unique; the reader drops repeats before they get here.
    void Add(int32_t key, T row) {
        index.emplace(key, rows.size());
        keys.push_back(key);
        rows.push_back(std::move(row));
    }

    T* Find(int32_t key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &rows[it->second];
    }
    bool Contains(int32_t key) const { return index.count(key) != 0; }
    size_t Count() const { return rows.size(); }
    bool Empty() const { return rows.empty(); }
    int32_t KeyAt(size_t i) const { return keys[i]; }
    T& RowAt(size_t i) { return rows[i]; }
    const T& RowAt(size_t i) const { return rows[i]; }

  private:
    std::vector<T> rows;
    std::vector<int32_t> keys;
    std::unordered_map<int32_t, size_t> index;
};
