// The three checksums of some bytes, straight from the engines: what the one-pass routine must
// give for the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "digest/Checksums.h"

namespace tessmoor::test {

TChecksums EngineChecksums(const std::vector<std::uint8_t>& bytes);

}  // namespace tessmoor::test
