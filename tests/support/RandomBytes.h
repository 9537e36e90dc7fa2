// Test content that differs from file to file but is the same in every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessmoor::test {

// `size` pseudo-random bytes; the same size always gives the same bytes.
std::vector<std::uint8_t> RandomBytes(std::size_t size);

}  // namespace tessmoor::test
