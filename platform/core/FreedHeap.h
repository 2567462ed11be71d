#pragma once
// Hands the pages of freed heap memory back to the system. The graphics driver (llvmpipe
// compiling a shader, a texture replaced) frees a lot at once in the middle of the heap, where
// malloc keeps it resident until something reuses it.

namespace platform {

// Cheap enough for a frame now and then (well under a millisecond for the game's heap), not
// for every frame. Does nothing where the C library offers no way to do it.
void ReturnFreedHeap();

}  // namespace platform
