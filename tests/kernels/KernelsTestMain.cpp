// With --require-sha-extensions the program insists on running the SHA-extension kernels: it
// exits with 77 (a skip for CTest) on a processor or emulator without them, instead of skipping
// those tests one by one and passing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "digest/kernels/Dispatch.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--require-sha-extensions") != 0) continue;
        if (tessmoor::Sha256Blocks(tessmoor::TBackend::ShaExtensions) == nullptr) {
            std::puts("This processor has no SHA extensions: nothing to test.");
            return 77;
        }
    }
    return RUN_ALL_TESTS();
}
