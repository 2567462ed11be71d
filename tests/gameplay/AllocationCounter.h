#pragma once
// Heap allocations made on this thread while counting is on (the test binary replaces the
// global operator new).

extern thread_local long gAllocations;
extern thread_local bool gCountAllocations;
