#include "digest/kernels/Dispatch.h"

#include <atomic>

#if defined(TESSMOOR_X86)
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace tessmoor {

namespace {

#if defined(TESSMOOR_X86)
struct TCpuidRegisters {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

TCpuidRegisters Cpuid(unsigned leaf, unsigned subleaf) {
    TCpuidRegisters r;
#if defined(_MSC_VER) && !defined(__clang__)
    int values[4];
    __cpuidex(values, static_cast<int>(leaf), static_cast<int>(subleaf));
    r = {static_cast<unsigned>(values[0]), static_cast<unsigned>(values[1]), static_cast<unsigned>(values[2]),
         static_cast<unsigned>(values[3])};
#else
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
    return r;
}

// SHA1RNDS4, SHA256RNDS2 and friends (leaf 7, EBX bit 29), with the SSSE3 byte shuffle and the
// SSE4.1 blend and extract that the kernels also use (leaf 1, ECX bits 9 and 19).
bool QueryShaExtensions() {
    if (Cpuid(0, 0).eax < 7) return false;
    const TCpuidRegisters features = Cpuid(1, 0);
    const bool ssse3 = (features.ecx >> 9) & 1;
    const bool sse41 = (features.ecx >> 19) & 1;
    const bool sha = (Cpuid(7, 0).ebx >> 29) & 1;
    return ssse3 && sse41 && sha;
}
#else
bool QueryShaExtensions() { return false; }
#endif

bool ProcessorHasShaExtensions() {
    static const bool present = QueryShaExtensions();
    return present;
}

std::atomic<bool>& PortableRequested() {
    static std::atomic<bool> requested{false};
    return requested;
}

TBackend ChooseShaBackend() {
    return ProcessorHasShaExtensions() && !PortableRequested().load() ? TBackend::ShaExtensions : TBackend::Portable;
}

}  // namespace

void PreferPortableKernels() { PortableRequested() = true; }

TMd5Blocks Md5Blocks() { return Md5BlocksPortable; }

TBackend ShaBackend() {
    static const TBackend chosen = ChooseShaBackend();
    return chosen;
}

TSha1Blocks Sha1Blocks() {
    static const TSha1Blocks chosen = Sha1Blocks(ShaBackend());
    return chosen;
}

TSha256Blocks Sha256Blocks() {
    static const TSha256Blocks chosen = Sha256Blocks(ShaBackend());
    return chosen;
}

TSha1Blocks Sha1Blocks(TBackend backend) {
    switch (backend) {
    case TBackend::Portable:
        return Sha1BlocksPortable;
    case TBackend::ShaExtensions:
#if defined(TESSMOOR_X86)
        if (ProcessorHasShaExtensions()) return Sha1BlocksShaExtensions;
#endif
        return nullptr;
    }
    return nullptr;
}

TSha256Blocks Sha256Blocks(TBackend backend) {
    switch (backend) {
    case TBackend::Portable:
        return Sha256BlocksPortable;
    case TBackend::ShaExtensions:
#if defined(TESSMOOR_X86)
        if (ProcessorHasShaExtensions()) return Sha256BlocksShaExtensions;
#endif
        return nullptr;
    }
    return nullptr;
}

}  // namespace tessmoor
