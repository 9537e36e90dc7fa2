#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the "fuzz" preset) and runs each from a copy of its
# corpus under tests/fuzz/corpus, so that the runs never write into the source tree.
#
#   scripts/fuzz-tests.sh          bounded and repeatable: a fixed seed and number of runs each
#   scripts/fuzz-tests.sh --long   open-ended: FUZZ_SECONDS per target (default 3600), random
#                                  seed; new inputs go to build/fuzz/corpus-<target>, where they
#                                  can be reviewed and copied into the committed corpus
#
# Installs nothing: the packages are in scripts/packages.sh. Exits non-zero on any crash, leak,
# undefined behaviour or mismatch; a failing input is kept in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."

long=false
case "${1:-}" in
  "") ;;
  --long) long=true ;;
  *) echo "usage: $0 [--long]" >&2; exit 2 ;;
esac

# Runs per target for about a minute each on a 2-core machine, with some room.
declare -A runs=([ini]=20000 [digest]=30000)

fail() {
  echo "Fuzz tests: FAILED ($1)"
  exit 1
}

cmake --preset fuzz >/dev/null || fail "configure"
cmake --build --preset fuzz || fail "build"

findings=build/fuzz/findings
mkdir -p "$findings"
for target in ini digest; do
  fuzzer="build/fuzz/tests/fuzz/${target}_fuzz"
  if $long; then
    corpus="build/fuzz/corpus-$target"
    mkdir -p "$corpus"
    cp -n tests/fuzz/corpus/"$target"/* "$corpus"/
    limits=(-max_total_time="${FUZZ_SECONDS:-3600}")
  else
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    cp tests/fuzz/corpus/"$target"/* "$corpus"/
    limits=(-seed=1 -runs="${runs[$target]}")
  fi
  echo "== $target: ${limits[*]}"
  start=$SECONDS
  "$fuzzer" "${limits[@]}" -artifact_prefix="$findings/$target-" -print_final_stats=1 "$corpus" \
    >"build/fuzz/$target.log" 2>&1 || { tail -n 40 "build/fuzz/$target.log"; fail "$target, see build/fuzz/$target.log"; }
  grep -E '^(Done|stat::number_of_executed_units)' "build/fuzz/$target.log" || true
  echo "   $((SECONDS - start)) s"
  if ! $long; then rm -rf "$corpus"; trap - EXIT; fi
done
echo "Fuzz tests: all passed"
