#pragma once
// The folders of this build for tests and benchmarks, by the names they use. They come from
// the one generated file of build facts, not from compiler flags, so that every test compiles
// the same in any clone and clones share the compiler cache.

#include <string>

#include "platform/core/BuildInfo.h"

#define CADENCE_SOURCE_DIR (::platform::BuildSourceDir())
#define CADENCE_BINARY_DIR (::platform::BuildBinaryDir())
#define CADENCE_GEN_DIR (::platform::BuildGenDir())
#define CADENCE_TEST_DATA (::testing_support::TestDataDir())

namespace testing_support {

// <sources>/tests/data: the fixtures of the tests.
inline const char* TestDataDir() {
    static const std::string dir = std::string(platform::BuildSourceDir()) + "/tests/data";
    return dir.c_str();
}

}  // namespace testing_support
