#pragma once
// Counts the heap of this program by whose code asked for it: the graphics driver and the
// window system (Mesa, LLVM, X11, xcb, Wayland, epoxy), or everything else, which is the
// game (its own code and the libraries it calls for fonts, pictures, sound, storage). Every
// malloc and operator new of the process comes through the counter.

#include <cstddef>

namespace memprobe {

struct HeapFigures {
    size_t gameBytes = 0;
    size_t gamePeakBytes = 0;
    size_t otherBytes = 0;  // driver and window system
    size_t otherPeakBytes = 0;
};

HeapFigures Heap();
// Starts a new peak from the present figures.
void ResetPeaks();

}  // namespace memprobe
