#!/usr/bin/env bash
# Builds everything and runs every test: the Windows build under Wine first, then the Linux build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

if [ -x scripts/windows-tests.sh ]; then
  scripts/windows-tests.sh
fi

cmake -S . -B build/linux-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/linux-test
cd build/linux-test
status=0  # pipefail: the status of ctest, not of tee
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 | tee ctest.log || status=$?
# ctest lists skipped tests after its summary: repeat the summary so that it closes the output.
grep -E '^[0-9]+% tests passed' ctest.log | tail -n 1
exit "$status"
