/*
 * Feeds the whole buffer to the three hash engines one by one and gathers their digests.
 */
#include "EngineChecksums.h"

namespace tessmoor::test {

TChecksums EngineChecksums(const std::vector<std::uint8_t>& bytes) {
    TMDHashState md5;
    MDHashStart(md5, TMDVariant::MD5);
    TSHA1HashState sha1;
    SHA1HashStart(sha1);
    TSha256Component sha256;
    sha256.Start();
    // Empty input skips the feed, since data() may then be null, and each engine finishes straight
    // after its start.
    if (!bytes.empty()) {
        MDHashFeed(md5, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        SHA1HashFeed(sha1, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        sha256.Feed(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    TChecksums expected;
    expected.md5 = MDHashFinish(md5);
    expected.sha1 = SHA1HashFinish(sha1);
    sha256.Finish(expected.sha256.data());
    return expected;
}

}  // namespace tessmoor::test
