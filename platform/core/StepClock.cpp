/*
 * Joins the thread CPU clock's two parts: 2 s and 500,000,000 ns give 2.5.
 */
#include "platform/core/StepClock.h"

#include <ctime>

namespace platform {

double StepClockSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace platform
