#!/usr/bin/env bash
# Builds and tests the project under the sanitizers, through the presets of CMakePresets.json:
#   sanitize         AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer: the
#                    core, the console program and the window tests (offscreen);
#   thread-sanitize  ThreadSanitizer on the Qt-free core and its threaded tests (Debian's Qt is
#                    not built for it and would report races of its own).
# UBSan's vptr check is off: the tests that make every open fail use up the descriptors, and the
# check needs one to probe memory, so it reports sound objects as broken.
# Tests labelled "slow" (the file beyond 4 GiB) run in the ordinary build only. Installs
# nothing: the packages are in scripts/packages.sh. Exits non-zero at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

# The test presets set these as well; here they also cover the test discovery during the build.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen

for preset in sanitize thread-sanitize; do
  start=$SECONDS
  echo "== $preset"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" && ctest --preset "$preset"; }; then
    echo "Sanitizer tests: FAILED ($preset)"
    exit 1
  fi
  echo "== $preset: $((SECONDS - start)) s"
done
echo "Sanitizer tests: all passed"
