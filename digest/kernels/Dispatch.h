// The one place that knows the processor: picks the fastest kernel of each algorithm once.
#pragma once

#include "digest/kernels/Kernels.h"

namespace tessmoor {

enum class TBackend { Portable, Avx2, ShaExtensions };

// The best kernel for this processor, chosen on first use.
TMd5Blocks Md5Blocks();
TSha1Blocks Sha1Blocks();
TSha256Blocks Sha256Blocks();

// The backend behind Sha1Blocks() and Sha256Blocks().
TBackend ShaBackend();

// For benchmarks, before the first checksum: SHA-1 and SHA-256 use `backend` wherever the
// processor has it, whether or not it is the fastest there.
void PreferShaBackend(TBackend backend);

// A given backend, for tests and benchmarks; nullptr when this processor lacks it.
TSha1Blocks Sha1Blocks(TBackend backend);
TSha256Blocks Sha256Blocks(TBackend backend);

}  // namespace tessmoor
