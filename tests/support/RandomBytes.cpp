/*
 * Fills a buffer from a Mersenne Twister seeded with the size, keeping each number's low eight
 * bits.
 */
#include "RandomBytes.h"

#include <random>

namespace tessmoor::test {

std::vector<std::uint8_t> RandomBytes(std::size_t size) {
    std::mt19937 generator(static_cast<unsigned>(size));
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

}  // namespace tessmoor::test
