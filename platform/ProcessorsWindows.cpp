/*
 * Counts the processors in the process's affinity mask, else those the C++ library reports.
 */
#include "platform/Processors.h"

#include <windows.h>

#include <bitset>
#include <thread>

namespace tessmoor {

unsigned UsableProcessorCount() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // Each set bit is one processor: a mask of 1011 gives 3.
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
    const unsigned online = std::thread::hardware_concurrency();
    return online > 0 ? online : 1;
}

}  // namespace tessmoor
