/*
 * Turns digest bytes into hexadecimal text by looking up each half of a byte in a digit table, so
 * 0xba becomes "ba".
 */
#include "digest/DigestText.h"

namespace tessmoor {

std::string DigestText(std::span<const std::uint8_t> digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::string DigestTextSHA256(const TDigest32& digest) { return DigestText(digest); }

}  // namespace tessmoor
