#pragma once
// Counts global operator new calls on the calling thread between Start and Stop (the driver's
// own threads allocate as they please).

namespace testing_support {

void StartCountingAllocations();
// The allocations since Start.
long StopCountingAllocations();

}  // namespace testing_support
