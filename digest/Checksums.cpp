#include "digest/Checksums.h"

#include <algorithm>
#include <memory>

#include "platform/File.h"

namespace tessmoor {

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

void ThrowIfCancelled(const TChecksumOptions& options) {
    if (options.cancel && options.cancel->load(std::memory_order_relaxed)) throw ECancelled();
}

[[noreturn]] void ThrowChanged(const std::string& path) {
    throw EInOutError(ReadErrorText(path, "The file changed while it was read"), 0);
}

}  // namespace

TChecksums ComputeChecksums(const std::string& path, const TChecksumOptions& options) {
    ThrowIfCancelled(options);
    TInputFile file(path);
    return ComputeChecksums(file, options);
}

TChecksums ComputeChecksums(TInputFile& file, const TChecksumOptions& options) {
    const std::optional<TFileStamp> atOpen = file.Stamp();
    const std::optional<std::uint64_t> total =
        atOpen ? std::optional<std::uint64_t>(atOpen->size) : std::nullopt;

    TMDHashState md5;
    MDHashStart(md5, TMDVariant::MD5);
    TSHA1HashState sha1;
    SHA1HashStart(sha1);
    TSha256Component sha256;
    sha256.Start();

    // A small file needs no megabyte of buffer; one byte more than its size lets the first read
    // see the end at once.
    const std::size_t bufferSize =
        total ? static_cast<std::size_t>(std::min<std::uint64_t>(*total + 1, kChunkSize)) : kChunkSize;
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[bufferSize]);

    std::uint64_t done = 0;
    for (;;) {
        ThrowIfCancelled(options);
        const std::size_t count = file.Read(buffer.get(), bufferSize);
        if (count == 0) break;
        const auto size = static_cast<std::uint32_t>(count);
        MDHashFeed(md5, buffer.get(), size);
        SHA1HashFeed(sha1, buffer.get(), size);
        sha256.Feed(buffer.get(), size);
        done += count;
        if (options.progress) options.progress(done, total);
    }

    // Anything written to the file meanwhile makes the digests describe no version of it.
    if (atOpen && (done != atOpen->size || file.Stamp() != atOpen)) ThrowChanged(file.Path());

    TChecksums result;
    result.md5 = MDHashFinish(md5);
    result.sha1 = SHA1HashFinish(sha1);
    sha256.Finish(result.sha256.data());
    return result;
}

}  // namespace tessmoor
