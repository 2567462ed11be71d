#pragma once
// Where this build's sources, outputs and generated content are, and its version. Kept out of the
// compile flags so that moving the tree does not rebuild (or miss the compiler cache for)
// every file.

namespace platform {

const char* BuildSourceDir();
const char* BuildBinaryDir();
const char* BuildGenDir();
const char* BuildVersion();

}  // namespace platform
