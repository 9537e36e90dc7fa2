#pragma once

namespace tessmoor {

// True when standard error goes to a terminal, where a progress line can be redrawn in place.
bool StandardErrorIsTerminal();

}  // namespace tessmoor
