#!/usr/bin/env bash
# Compares tessmoor-cli with the standard tools on one cached file, in one hyperfine run, and
# prints the ratios that matter; then the block kernels against OpenSSL's.
#
#   bench/run.sh                 # a 1 GiB file
#   BENCH_SIZE_MIB=2048 bench/run.sh
#   BENCH_RUNS=10 bench/run.sh   # timed runs per command (default 5, after one warm-up)
#
# Test files go to bench/data/ (not in git). one-checksum --portable uses the portable kernels on
# any processor; the "portable" rows run it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

size_mib=${BENCH_SIZE_MIB:-1024}
runs=${BENCH_RUNS:-5}
data=$root/bench/data
build=$root/build/bench
results=$data/results
mkdir -p "$data" "$results"

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" time libssl-dev util-linux python3

echo "== Building (Release)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSMOOR_BENCH=ON -DTESSMOOR_TESTS=OFF \
  -DTESSMOOR_GUI=OFF >/dev/null
cmake --build "$build" --target tessmoor-cli bench_kernels bench_one_checksum -- -j2 >/dev/null
cli=$build/cli/tessmoor-cli
one=$build/bench/one-checksum

echo "== Test files"
big=$data/big-${size_mib}MiB.bin
if [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -ne $((size_mib << 20)) ]; then
  head -c $((size_mib << 20)) /dev/urandom >"$big.part" && mv "$big.part" "$big"
fi
small=$data/small-4KiB
if [ "$(find "$small" -type f 2>/dev/null | wc -l)" -ne 1000 ]; then
  rm -rf "$small" && mkdir -p "$small"
  for i in $(seq -w 1 1000); do head -c 4096 /dev/urandom >"$small/$i.bin"; done
fi
cat "$big" >/dev/null  # into the page cache
echo "$big: $size_mib MiB; $small: 1000 files of 4 KiB"

echo "== Do all tools agree?"
field() { awk '{print $1}'; }
tagged() { sed -n "s/^$1 (.*) = //p"; }
md5=$(md5sum "$big" | field); sha1=$(sha1sum "$big" | field); sha256=$(sha256sum "$big" | field)
ours=$("$cli" "$big")
check() {  # name expected actual
  if [ "$2" = "$3" ]; then echo "  ok  $1"; else echo "  MISMATCH $1: $3 (expected $2)"; exit 1; fi
}
check "tessmoor-cli MD5" "$md5" "$(tagged MD5 <<<"$ours")"
check "tessmoor-cli SHA1" "$sha1" "$(tagged SHA1 <<<"$ours")"
check "tessmoor-cli SHA256" "$sha256" "$(tagged SHA256 <<<"$ours")"
check "one-checksum --portable --all" "$md5 $sha1 $sha256" "$("$one" --portable --all "$big" | cut -d" " -f1-3)"
check "one-checksum MD5" "$md5" "$("$one" --md5 "$big" | field)"
check "one-checksum SHA1" "$sha1" "$("$one" --sha1 "$big" | field)"
check "one-checksum SHA256" "$sha256" "$("$one" --sha256 "$big" | field)"
check "openssl MD5" "$md5" "$(openssl dgst -md5 -r "$big" | field)"
check "rhash" "$md5 $sha1 $sha256" "$(rhash --md5 --sha1 --sha256 --printf '%x{md5} %x{sha1} %x{sha-256}' "$big")"
check "small files" "$(cd "$small" && sha256sum ./*.bin)" "$(cd "$small" && "$cli" --sha256 ./*.bin)"

echo "== Peak memory"
peak_kib=$(/usr/bin/time -v "$cli" "$big" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "  tessmoor-cli on $size_mib MiB: $peak_kib KiB"

echo "== Timing (hyperfine, $runs runs each after a warm-up; this takes a while)"
cores=$(nproc)
hyperfine --style basic --warmup 1 --runs "$runs" --export-json "$results/hyperfine.json" \
  -n tessmoor "$cli $big" \
  -n md5sum "md5sum $big" \
  -n sha1sum "sha1sum $big" \
  -n sha256sum "sha256sum $big" \
  -n coreutils-three "md5sum $big; sha1sum $big; sha256sum $big" \
  -n openssl-md5 "openssl dgst -md5 $big" \
  -n openssl-sha1 "openssl dgst -sha1 $big" \
  -n openssl-sha256 "openssl dgst -sha256 $big" \
  -n rhash "rhash --md5 --sha1 --sha256 $big" \
  -n one-md5 "$one --md5 $big" \
  -n one-sha1 "$one --sha1 $big" \
  -n one-sha256 "$one --sha256 $big" \
  -n tessmoor-one-core "taskset -c 0 $cli $big" \
  -n tessmoor-portable "$one --portable --all $big" \
  -n portable-md5 "$one --portable --md5 $big" \
  -n portable-sha1 "$one --portable --sha1 $big" \
  -n portable-sha256 "$one --portable --sha256 $big" \
  -n tessmoor-small "cd $small && $cli ./*.bin" \
  -n sha256sum-small "cd $small && sha256sum ./*.bin" \
  >"$results/hyperfine.txt"

echo "== Ratios (wall time; median of the runs, and the best run; $cores usable processors)"
python3 - "$results/hyperfine.json" "$cores" "$peak_kib" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
cores, peak_kib = int(sys.argv[2]), int(sys.argv[3])
median = {r["command"]: r["median"] for r in results}
best = {r["command"]: r["min"] for r in results}

for r in results:
    print(f"  {r['command']:<20} median {r['median']:8.3f} s   best {r['min']:8.3f} s")
print(f"\n  {'':<52} {'median':>7}  {'best':>7}")

def line(text, ratio, goal, lower_is_better=True):
    values = (ratio(median), ratio(best))
    met = values[0] <= goal if lower_is_better else values[0] >= goal
    sign = "<=" if lower_is_better else ">="
    print(f"  {text:<52} {values[0]:7.3f}  {values[1]:7.3f}   goal {sign} {goal:<5} {'ok' if met else 'MISSED'}")

def portable_bound(t):
    return max(t["portable-md5"], (t["portable-md5"] + t["portable-sha1"] + t["portable-sha256"]) / cores)

def best_single_core_sum(t):
    return sum(min(t[n] for n in group) for group in (
        ("md5sum", "openssl-md5", "one-md5"), ("sha1sum", "openssl-sha1", "one-sha1"),
        ("sha256sum", "openssl-sha256", "one-sha256")))

line("tessmoor / md5sum (required 0.95)", lambda t: t["tessmoor"] / t["md5sum"], 0.90)
line("coreutils three in sequence / tessmoor", lambda t: t["coreutils-three"] / t["tessmoor"], 3.5, False)
line("rhash --md5 --sha1 --sha256 / tessmoor", lambda t: t["rhash"] / t["tessmoor"], 1.8, False)
line("openssl dgst -md5 / tessmoor", lambda t: t["openssl-md5"] / t["tessmoor"], 1.0, False)
line(f"portable / max(t_MD5, sum / {cores} cores)", lambda t: t["tessmoor-portable"] / portable_bound(t), 1.15)
line("taskset -c 0 / sum of best single-core times", lambda t: t["tessmoor-one-core"] / best_single_core_sum(t), 1.1)
line("1000 x 4 KiB: tessmoor / sha256sum", lambda t: t["tessmoor-small"] / t["sha256sum-small"], 1.0)
print(f"  {'peak memory (MiB)':<52} {peak_kib / 1024:7.2f}            goal <= 16    "
      f"{'ok' if peak_kib < 16 * 1024 else 'MISSED'}")
EOF

echo "== Block kernels, data in the cache (16 KiB per call)"
"$build/bench/kernels" --benchmark_min_time=1 2>/dev/null | tee "$results/kernels.txt"
mhz=$(awk -F: '/^cpu MHz/ {print $2; exit}' /proc/cpuinfo)
echo "== openssl speed -evp (16 KiB blocks; cycles/byte at $mhz MHz)"
for digest in md5 sha1 sha256; do
  openssl speed -evp "$digest" -bytes 16384 -seconds 3 2>/dev/null |
    awk -v mhz="$mhz" -v d="$digest" '$1 == d { kbs = $2; sub(/k$/, "", kbs);
      printf "  %-7s %8.1f MB/s  %5.2f cycles/byte\n", d, kbs / 1000, mhz * 1e6 / (kbs * 1000) }'
done
