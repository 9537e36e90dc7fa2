// One checksum of one file with this program's engine, read in 1 MiB pieces on one thread:
// the single-core time of each kernel on the same file that the other tools hash. --all runs
// the one-pass routine of tessmoor-cli instead. --portable and --avx2 make SHA-1 and SHA-256
// use that backend on any processor that has it, as on a processor without the faster ones.
//   one-checksum [--portable|--avx2] --md5|--sha1|--sha256|--all FILE
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "digest/Checksums.h"
#include "digest/DigestText.h"
#include "digest/kernels/Dispatch.h"
#include "digest/MD.h"
#include "digest/SHA1.h"
#include "digest/Sha256Component.h"
#include "platform/File.h"

namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 20;

template <class TFeed>
void ReadWhole(const std::string& path, TFeed&& feed) {
    tessmoor::TInputFile file(path);
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kReadSize]);
    while (const std::size_t count = file.Read(buffer.get(), kReadSize))
        feed(buffer.get(), static_cast<std::uint32_t>(count));
}

std::string Checksum(const std::string& algorithm, const std::string& path) {
    using namespace tessmoor;
    if (algorithm == "--md5") {
        TMDHashState state;
        MDHashStart(state, TMDVariant::MD5);
        ReadWhole(path, [&](const std::uint8_t* bytes, std::uint32_t count) { MDHashFeed(state, bytes, count); });
        return DigestTextMD5(MDHashFinish(state));
    }
    if (algorithm == "--sha1") {
        TSHA1HashState state;
        SHA1HashStart(state);
        ReadWhole(path, [&](const std::uint8_t* bytes, std::uint32_t count) { SHA1HashFeed(state, bytes, count); });
        return DigestTextSHA1(SHA1HashFinish(state));
    }
    if (algorithm == "--sha256") {
        TSha256Component component;
        component.Start();
        ReadWhole(path, [&](const std::uint8_t* bytes, std::uint32_t count) { component.Feed(bytes, count); });
        TDigest32 digest;
        component.Finish(digest.data());
        return DigestTextSHA256(digest);
    }
    if (algorithm == "--all") {
        const TChecksums sums = ComputeChecksums(path);
        return DigestTextMD5(sums.md5) + " " + DigestTextSHA1(sums.sha1) + " " + DigestTextSHA256(sums.sha256);
    }
    throw std::invalid_argument("unknown algorithm " + algorithm);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string backend = argc == 4 ? argv[1] : "";
    if (argc != 3 && backend != "--portable" && backend != "--avx2") {
        std::fprintf(stderr, "usage: one-checksum [--portable|--avx2] --md5|--sha1|--sha256|--all FILE\n");
        return 2;
    }
    if (!backend.empty()) {
        const tessmoor::TBackend preferred = backend == "--avx2" ? tessmoor::TBackend::Avx2 : tessmoor::TBackend::Portable;
        if (tessmoor::Sha256Blocks(preferred) == nullptr) {
            std::fprintf(stderr, "one-checksum: this processor lacks the backend of %s\n", backend.c_str());
            return 2;
        }
        tessmoor::PreferShaBackend(preferred);
        ++argv;
    }
    try {
        std::printf("%s  %s\n", Checksum(argv[1], argv[2]).c_str(), argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "one-checksum: %s\n", error.what());
        return 2;
    }
}
