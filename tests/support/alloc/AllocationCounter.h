#pragma once
// Counts global operator new calls on the calling thread between Start and Stop (other
// threads, the driver's and the audio workers', allocate as they please). A test program that
// counts compiles AllocationCounter.cpp in (its tests.cmake), which replaces the global
// operator new for the whole program. With ALLOC_TRAP set, a counted allocation stops in the
// debugger where it was made.

namespace testing_support {

void StartCountingAllocations();
// The allocations since Start.
long StopCountingAllocations();

}  // namespace testing_support
