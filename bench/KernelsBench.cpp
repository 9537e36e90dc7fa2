// Each block kernel on data in the cache, in MB/s and in cycles per byte at the processor's
// nominal clock (the one /proc/cpuinfo names); OpenSSL's EVP digests beside them, measured the
// same way, when the program was built with OpenSSL.
//
// The Paired rows put one of our kernels and OpenSSL's digest side by side in one loop: they
// take turns on the same 16 KiB, and each keeps its fastest call. On a busy machine a call of
// some 30 µs is rarely interrupted, so the fastest calls of both are their undisturbed speeds,
// and their ratio holds even when the load changes during the run. OpenSSL picks its own code
// path: `OPENSSL_ia32cap=":~0x20000000"` in this program's environment hides the SHA extensions
// from it, so that it compares with our AVX2 kernels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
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

// Seconds of one call, the fastest so far kept.
class TFastestCall {
public:
    template <class TCall>
    void Time(TCall&& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        best_ = std::min(best_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double Seconds() const { return best_; }

private:
    double best_ = std::numeric_limits<double>::infinity();
};

void BM_Paired(benchmark::State& state, void (*kernel)(std::uint32_t*, const std::uint8_t*, std::size_t),
               const char* name) {
    if (kernel == nullptr) {
        state.SkipWithError("this processor lacks the backend");
        return;
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_get_digestbyname(name), nullptr);
    const std::vector<std::uint8_t> buffer(kBufferSize, 0x5a);
    std::uint32_t chaining[8] = {};  // room for any algorithm's chaining words
    TFastestCall ours, theirs;
    bool oursFirst = true;
    for (auto _ : state) {
        const auto runOurs = [&] {
            ours.Time([&] { kernel(chaining, buffer.data(), buffer.size() / 64); });
            benchmark::DoNotOptimize(chaining);
        };
        const auto runTheirs = [&] { theirs.Time([&] { EVP_DigestUpdate(context, buffer.data(), buffer.size()); }); };
        // Alternating turns: neither always runs with a warm or a cold front end.
        if (oursFirst) {
            runOurs();
            runTheirs();
        } else {
            runTheirs();
            runOurs();
        }
        oursFirst = !oursFirst;
    }
    EVP_MD_CTX_free(context);
    const double cyclesPerSecond = benchmark::CPUInfo::Get().cycles_per_second;
    state.counters["ours_c/B"] = ours.Seconds() * cyclesPerSecond / kBufferSize;
    state.counters["openssl_c/B"] = theirs.Seconds() * cyclesPerSecond / kBufferSize;
    state.counters["ours/openssl"] = ours.Seconds() / theirs.Seconds();
}

BENCHMARK_CAPTURE(BM_Paired, Md5Portable, Md5BlocksPortable, "md5");
BENCHMARK_CAPTURE(BM_Paired, Sha1Portable, Sha1Blocks(TBackend::Portable), "sha1");
BENCHMARK_CAPTURE(BM_Paired, Sha1Avx2, Sha1Blocks(TBackend::Avx2), "sha1");
BENCHMARK_CAPTURE(BM_Paired, Sha1ShaExtensions, Sha1Blocks(TBackend::ShaExtensions), "sha1");
BENCHMARK_CAPTURE(BM_Paired, Sha256Portable, Sha256Blocks(TBackend::Portable), "sha256");
BENCHMARK_CAPTURE(BM_Paired, Sha256Avx2, Sha256Blocks(TBackend::Avx2), "sha256");
BENCHMARK_CAPTURE(BM_Paired, Sha256ShaExtensions, Sha256Blocks(TBackend::ShaExtensions), "sha256");
#endif

}  // namespace
}  // namespace tessmoor

BENCHMARK_MAIN();
