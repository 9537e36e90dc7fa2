// How much of the machine the process may use.
#pragma once

namespace tessmoor {

// The processors this process may run on, at least 1: its affinity (as `taskset` or a job
// object sets it) where the system tells it, else every online processor.
unsigned UsableProcessorCount();

}  // namespace tessmoor
