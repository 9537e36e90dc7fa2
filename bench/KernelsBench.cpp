// Each block kernel on data in the cache, in MB/s and in cycles per byte at the processor's
// nominal clock (the one /proc/cpuinfo names); OpenSSL's EVP digests beside them, measured the
// same way, when the program was built with OpenSSL.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "digest/kernels/Dispatch.h"

#if defined(TESSMOOR_BENCH_OPENSSL)
#include <openssl/evp.h>
#endif

namespace tessmoor {
namespace {

// The size of `openssl speed`'s largest default block: the kernels see the same work.
constexpr std::size_t kBufferSize = 16384;

// Cycles per byte from the processor time of the measuring loop: the library's own rates are
// bytes per second only.
class TCycleCount {
public:
    TCycleCount() : start_(std::clock()) {}
    void Report(benchmark::State& state, std::size_t bytesPerIteration) const {
        const double seconds = static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC;
        const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(bytesPerIteration);
        state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
        state.counters["cycles/byte"] = seconds * benchmark::CPUInfo::Get().cycles_per_second / bytes;
    }

private:
    std::clock_t start_;
};

template <std::size_t Words>
void RunKernel(benchmark::State& state, void (*kernel)(std::uint32_t*, const std::uint8_t*, std::size_t)) {
    if (kernel == nullptr) {
        state.SkipWithError("this processor lacks the backend");
        return;
    }
    const std::vector<std::uint8_t> buffer(kBufferSize, 0x5a);
    std::uint32_t chaining[Words] = {};
    const TCycleCount cycles;
    for (auto _ : state) {
        kernel(chaining, buffer.data(), buffer.size() / 64);
        benchmark::DoNotOptimize(chaining);
    }
    cycles.Report(state, buffer.size());
}

void BM_Md5Portable(benchmark::State& state) { RunKernel<4>(state, Md5BlocksPortable); }
void BM_Sha1Portable(benchmark::State& state) { RunKernel<5>(state, Sha1Blocks(TBackend::Portable)); }
void BM_Sha1Avx2(benchmark::State& state) { RunKernel<5>(state, Sha1Blocks(TBackend::Avx2)); }
void BM_Sha1ShaExtensions(benchmark::State& state) { RunKernel<5>(state, Sha1Blocks(TBackend::ShaExtensions)); }
void BM_Sha256Portable(benchmark::State& state) { RunKernel<8>(state, Sha256Blocks(TBackend::Portable)); }
void BM_Sha256Avx2(benchmark::State& state) { RunKernel<8>(state, Sha256Blocks(TBackend::Avx2)); }
void BM_Sha256ShaExtensions(benchmark::State& state) {
    RunKernel<8>(state, Sha256Blocks(TBackend::ShaExtensions));
}

BENCHMARK(BM_Md5Portable);
BENCHMARK(BM_Sha1Portable);
BENCHMARK(BM_Sha1Avx2);
BENCHMARK(BM_Sha1ShaExtensions);
BENCHMARK(BM_Sha256Portable);
BENCHMARK(BM_Sha256Avx2);
BENCHMARK(BM_Sha256ShaExtensions);

#if defined(TESSMOOR_BENCH_OPENSSL)
// What `openssl speed -evp NAME -bytes 16384` measures: updates of one context, 16 KiB each.
void BM_OpenSsl(benchmark::State& state, const char* name) {
    const EVP_MD* digest = EVP_get_digestbyname(name);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, digest, nullptr);
    const std::vector<std::uint8_t> buffer(kBufferSize, 0x5a);
    const TCycleCount cycles;
    for (auto _ : state) EVP_DigestUpdate(context, buffer.data(), buffer.size());
    cycles.Report(state, buffer.size());
    EVP_MD_CTX_free(context);
}

BENCHMARK_CAPTURE(BM_OpenSsl, md5, "md5");
BENCHMARK_CAPTURE(BM_OpenSsl, sha1, "sha1");
BENCHMARK_CAPTURE(BM_OpenSsl, sha256, "sha256");
#endif

}  // namespace
}  // namespace tessmoor

BENCHMARK_MAIN();
