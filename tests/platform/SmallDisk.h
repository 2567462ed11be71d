#pragma once
// A tiny tmpfs mounted for one test, to fill it up or make it read-only under the real
// store. Needs the right to mount (root in a container); tests skip without it.

#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace platform_test {

class SmallDisk {
  public:
    explicit SmallDisk(size_t kilobytes = 256);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // False (with the reason) when mounting is not permitted here.
    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& Path() const { return dir_.Path(); }

    // Takes every free byte with one file; Free() gives them back.
    void Fill();
    void Free();
    void SetReadOnly(bool readOnly);

  private:
    testing_support::TempDir dir_;
    std::string options_;
    bool mounted_ = false;
    std::string reason_;
};

// The names in `folder` holding ".corrupt-" (stores moved aside).
int CountMovedAside(const std::filesystem::path& folder);

}  // namespace platform_test
