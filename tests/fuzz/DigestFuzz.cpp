// Arbitrary messages fed in arbitrary pieces: every engine must give the digest of one call, with
// every kernel this processor has, and the one-pass routine the same three digests.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "digest/Checksums.h"
#include "digest/MD.h"
#include "digest/SHA1.h"
#include "digest/Sha256Component.h"
#include "digest/kernels/Dispatch.h"

namespace {

using namespace tessmoor;

// The input is: a count n (one byte), n piece sizes (one byte each, scaled so that pieces also
// span several blocks), then the message.
struct TCase {
    std::vector<std::uint32_t> pieces;
    const std::uint8_t* message;
    std::size_t size;
};

TCase Parse(const std::uint8_t* data, std::size_t size) {
    TCase input{{}, data, size};
    if (size == 0) return input;
    const std::size_t count = std::min<std::size_t>(data[0] % 16, size - 1);
    for (std::size_t i = 1; i <= count; ++i) input.pieces.push_back(data[i] < 200 ? data[i] : (data[i] - 199) * 61u);
    input.message = data + 1 + count;
    input.size = size - 1 - count;
    return input;
}

// Calls `feed` for consecutive pieces of the message, cycling through the sizes; a size of 0
// feeds nothing. No sizes: one call. Only sizes of 0: each of them, then the whole message.
template <class TFeed>
void InPieces(const TCase& input, TFeed&& feed) {
    const bool advances = std::any_of(input.pieces.begin(), input.pieces.end(), [](std::uint32_t s) { return s > 0; });
    if (!advances) {
        for (std::size_t i = 0; i < input.pieces.size(); ++i) feed(input.message, 0);
        feed(input.message, input.size);
        return;
    }
    std::size_t done = 0;
    for (std::size_t i = 0; done < input.size; ++i) {
        const std::size_t piece = std::min<std::size_t>(input.pieces[i % input.pieces.size()], input.size - done);
        feed(input.message + done, piece);
        done += piece;
    }
}

[[noreturn]] void Mismatch(const char* what) {
    std::fprintf(stderr, "Mismatch: %s\n", what);
    std::abort();
}

TDigest16 Md5(const TCase& input, bool whole, TMDBlockRoutine kernel) {
    TMDHashState state;
    MDHashStart(state, TMDVariant::MD5, kernel);
    const auto feed = [&](const std::uint8_t* bytes, std::size_t count) {
        MDHashFeed(state, bytes, static_cast<std::uint32_t>(count));
    };
    whole ? feed(input.message, input.size) : InPieces(input, feed);
    return MDHashFinish(state);
}

TDigest20 Sha1(const TCase& input, bool whole, TSha1Blocks kernel) {
    TSHA1HashState state;
    SHA1HashStart(state, kernel);
    const auto feed = [&](const std::uint8_t* bytes, std::size_t count) {
        SHA1HashFeed(state, bytes, static_cast<std::uint32_t>(count));
    };
    whole ? feed(input.message, input.size) : InPieces(input, feed);
    return SHA1HashFinish(state);
}

TDigest32 Sha256(const TCase& input, bool whole, TSha256Blocks kernel) {
    TSha256Component component(nullptr, kernel);
    component.Start();
    const auto feed = [&](const std::uint8_t* bytes, std::size_t count) {
        component.Feed(bytes, static_cast<std::uint32_t>(count));
    };
    whole ? feed(input.message, input.size) : InPieces(input, feed);
    TDigest32 digest;
    component.Finish(digest.data());
    return digest;
}

// The one-pass routine on the calling thread, its source delivering the pieces (never an empty
// one before the end: an empty read means the end).
TChecksums OnePass(const TCase& input) {
    std::size_t done = 0;
    std::size_t next = 0;
    const TByteSource source = [&](void* buffer, std::size_t size) {
        std::size_t piece = input.size - done;
        for (std::size_t tries = 0; !input.pieces.empty() && tries < input.pieces.size(); ++tries) {
            const std::size_t wanted = input.pieces[next++ % input.pieces.size()];
            if (wanted > 0) {
                piece = std::min(piece, wanted);
                break;
            }
        }
        piece = std::min(piece, size);
        std::memcpy(buffer, input.message + done, piece);
        done += piece;
        return piece;
    };
    TChecksumOptions options;
    options.threads = 1;  // threads would make the coverage, and so the run, differ by chance
    return ComputeSourceChecksums(source, input.size, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TCase input = Parse(data, size);
    const TDigest16 md5 = Md5(input, true, Md5Blocks());
    const TDigest20 sha1 = Sha1(input, true, Sha1Blocks());
    const TDigest32 sha256 = Sha256(input, true, Sha256Blocks());

    if (Md5(input, false, Md5Blocks()) != md5) Mismatch("MD5 in pieces");
    if (Md5(input, false, Md5BlocksPortable) != md5) Mismatch("MD5, portable kernel");
    for (const TBackend backend : {TBackend::Portable, TBackend::ShaExtensions}) {
        const TSha1Blocks sha1Kernel = Sha1Blocks(backend);
        const TSha256Blocks sha256Kernel = Sha256Blocks(backend);
        if (sha1Kernel != nullptr && Sha1(input, false, sha1Kernel) != sha1) Mismatch("SHA-1 in pieces");
        if (sha256Kernel != nullptr && Sha256(input, false, sha256Kernel) != sha256) Mismatch("SHA-256 in pieces");
    }
    const TChecksums sums = OnePass(input);
    if (sums.md5 != md5 || sums.sha1 != sha1 || sums.sha256 != sha256) Mismatch("the one-pass routine");
    return 0;
}
