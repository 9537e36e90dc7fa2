// Digests as text: lowercase hexadecimal, two digits per byte, high nibble first, first byte
// first, no separators.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "digest/Sha256Component.h"

namespace tessmoor {

std::string DigestText(std::span<const std::uint8_t> digest);

// 64 lowercase hexadecimal digits.
std::string DigestTextSHA256(const TDigest32& digest);

}  // namespace tessmoor
