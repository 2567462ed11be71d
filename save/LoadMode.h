#pragma once
// Where a JSON text is read from, and the folder roots that asset loading names.

#include <cstdint>

enum class LoadMode : int32_t {
    None = 0,        // a writable file in the data folder
    Resouces = 1,    // a read-only text resource
    WebRequest = 2,  // no loader acts on it
};

enum class LoadPath : int32_t {
    Resources = 0,
    StreamingAssetsPath = 1,
    DataPath = 2,
    PersistentDataPath = 3,
};
