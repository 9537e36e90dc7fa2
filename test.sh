#!/usr/bin/env bash
# Builds everything and runs every test, stage after stage: the Windows build under Wine, the
# Linux build, the sanitizer builds, the bounded fuzz runs, and the Debian package installed and
# removed. Every stage runs even when an earlier one failed; the summary at the end names each
# stage's outcome, and the exit status is non-zero when any failed.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" || exit 1

linux_tests() {
  rm -f build/linux-test/ctest.log
  cmake -S . -B build/linux-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build build/linux-test &&
    (cd build/linux-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 | tee ctest.log)
}

outcomes=()
failed=0
stage() {  # name command...
  local name=$1 start=$SECONDS
  shift
  echo "===== $name"
  if "$@"; then
    outcomes+=("passed  $name ($((SECONDS - start)) s)")
  else
    outcomes+=("FAILED  $name ($((SECONDS - start)) s)")
    failed=1
  fi
}

stage "Windows build under Wine" scripts/windows-tests.sh
stage "Linux build" linux_tests
stage "Sanitizers" scripts/sanitizer-tests.sh
stage "Fuzzing" scripts/fuzz-tests.sh
stage "Debian package" scripts/package-tests.sh

# Says in one line how the SHA-extension kernels were checked: natively, in every build, on a
# processor that has the extensions; else in the Linux build under an emulator that has them; else
# not at all.
sha_extension_coverage() {
  local tests=build/linux-test/tests/kernels/kernels_tests
  [ -x "$tests" ] || return 0
  local native=0
  "$tests" --require-sha-extensions --gtest_filter=-* >/dev/null 2>&1 || native=$?
  if [ "$native" -eq 0 ]; then
    echo "SHA-extension kernels: run natively on this processor, in every build"
  elif grep -qE 'kernels_sha_extensions_emulated \.+ +Passed' build/linux-test/ctest.log 2>/dev/null; then
    echo "SHA-extension kernels: this processor lacks them; run under qemu-x86_64 in the Linux build"
  else
    echo "SHA-extension kernels: NOT CHECKED: this processor lacks them and no emulator here runs them"
  fi
}

echo "===== Summary"
printf '  %s\n' "${outcomes[@]}"
# ctest lists skipped tests after its summary line: the Linux build's line is repeated here.
grep -hE '^[0-9]+% tests passed' build/linux-test/ctest.log 2>/dev/null | tail -n 1
sha_extension_coverage
if [ "$failed" -ne 0 ]; then
  echo "Some stages FAILED"
  exit 1
fi
echo "All stages passed"
