# The Debian/Ubuntu packages each step needs; sourced by the top-level scripts.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-wine)
TEST_PACKAGES=(libgtest-dev libgmock-dev)
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64)
BENCH_PACKAGES=(hyperfine rhash openssl coreutils libbenchmark-dev xvfb)
