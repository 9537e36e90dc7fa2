// The four SHA-1 step constants (FIPS 180-1), one for each twenty steps.
#pragma once

#include <cstdint>

namespace tessmoor {

inline constexpr std::uint32_t kSha1Round1 = 0x5a827999u;
inline constexpr std::uint32_t kSha1Round2 = 0x6ed9eba1u;
inline constexpr std::uint32_t kSha1Round3 = 0x8f1bbcdcu;
inline constexpr std::uint32_t kSha1Round4 = 0xca62c1d6u;

}  // namespace tessmoor
