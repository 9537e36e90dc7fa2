/*
 * Counts the processors in the Linux affinity mask, else those the C++ library reports.
 */
#include "platform/Processors.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tessmoor {

unsigned UsableProcessorCount() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    const unsigned online = std::thread::hardware_concurrency();
    // hardware_concurrency may give 0 when it cannot tell.
    return online > 0 ? online : 1;
}

}  // namespace tessmoor
