#!/usr/bin/env bash
# Builds Tessmoor and starts it; arguments go to the program (the first is the file to check).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"
cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSMOOR_TESTS=OFF >/dev/null
cmake --build build/linux --target tessmoor
exec build/linux/app/tessmoor "$@"
