#!/usr/bin/env bash
# Compares tessmoor-cli with the standard tools on one cached file, in one hyperfine run, and
# prints the ratios that matter; then the block kernels against OpenSSL's, side by side; then the
# window's start, memory and hashing against a minimal Qt program and tessmoor-cli (under Xvfb).
#
#   bench/run.sh                 # a 1 GiB file
#   BENCH_SIZE_MIB=2048 bench/run.sh
#   BENCH_RUNS=10 bench/run.sh   # timed runs per command (default 5, after one warm-up)
#   BENCH_WINDOW_RUNS=60 bench/run.sh   # paired starts of the window (default 30)
#   BENCH_LIST_RUNS=5 bench/run.sh      # timed runs of each long list with -c (at least; default 3)
#   BENCH_DISPLAY=:150 bench/run.sh     # the X display for the window's measurements (default: any)
#   BENCH_ONLY=lists bench/run.sh       # only the long lists with -c (built and done in minutes)
#
# Test files go to bench/data/ (not in git). one-checksum --portable and --avx2 use those kernels
# on any processor that has them; the "portable" and "avx2" rows run it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

size_mib=${BENCH_SIZE_MIB:-1024}
runs=${BENCH_RUNS:-5}
window_runs=${BENCH_WINDOW_RUNS:-30}  # paired starts: a single pair varies by a tenth or more
list_runs=${BENCH_LIST_RUNS:-3}       # runs of each long list (sha256sum takes half a minute on some)
only=${BENCH_ONLY:-}                  # "lists": the long lists alone
data=$root/bench/data
build=$root/build/bench
results=$data/results
mkdir -p "$data" "$results"

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" time libssl-dev util-linux python3 \
  libxcb1-dev pkg-config

echo "== Building (Release)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSMOOR_BENCH=ON -DTESSMOOR_TESTS=OFF \
  -DTESSMOOR_GUI=ON >/dev/null
if [ "$only" = lists ]; then
  cmake --build "$build" --target tessmoor-cli -- -j2 >/dev/null
else
  cmake --build "$build" --target tessmoor-cli bench_kernels bench_one_checksum tessmoor bench_window_stall \
    bench_window_start bench_minimal_window -- -j2 >/dev/null
fi
cli=$build/cli/tessmoor-cli
one=$build/bench/one-checksum

echo "== Test files"
big=$data/big-${size_mib}MiB.bin
if [ "$only" != lists ] && { [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -ne $((size_mib << 20)) ]; }; then
  head -c $((size_mib << 20)) /dev/urandom >"$big.part" && mv "$big.part" "$big"
fi
small=$data/small-4KiB
if [ "$(find "$small" -type f 2>/dev/null | wc -l)" -ne 1000 ]; then
  rm -rf "$small" && mkdir -p "$small"
  for i in $(seq -w 1 1000); do head -c 4096 /dev/urandom >"$small/$i.bin"; done
fi
many=$data/small-20000x4KiB
if [ "$(find "$many" -type f 2>/dev/null | wc -l)" -ne 20000 ]; then
  rm -rf "$many" && mkdir -p "$many"
  head -c $((20000 * 4096)) /dev/urandom | (cd "$many" && split -a 5 -d -b 4096 - f && for f in f*; do mv "$f" "$f.bin"; done)
fi
# 200,000 files of a few bytes each and their list: the cost of each file is all that is timed.
tiny=$data/tiny-200000
if [ "$(find "$tiny" -type f 2>/dev/null | wc -l)" -ne 200000 ] || [ ! -f "$data/tiny.sha256" ]; then
  rm -rf "$tiny" && mkdir -p "$tiny"
  python3 - "$tiny" "$data/tiny.sha256" <<'EOF'
import hashlib, os, sys
folder, listing = sys.argv[1], sys.argv[2]
with open(listing, "w") as sums:
    for i in range(200000):
        name, content = f"t{i:06d}", f"{i}\n".encode()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)
        sums.write(f"{hashlib.sha256(content).hexdigest()}  {name}\n")
EOF
fi
# The lists that sha256sum -c and tessmoor-cli -c check.
(cd "$small" && sha256sum ./*.bin) >"$data/small.sha256"
if [ "$only" != lists ]; then
  sha256sum "$big" >"$data/big.sha256"
  cat "$big" >/dev/null  # into the page cache
fi
echo "$big: $size_mib MiB; $small: 1000 files of 4 KiB; $many: 20000 files of 4 KiB; $tiny: 200000 files of a few bytes"

check() {  # name expected actual
  if [ "$2" = "$3" ]; then echo "  ok  $1"; else echo "  MISMATCH $1: $3 (expected $2)"; exit 1; fi
}

if [ "$only" != lists ]; then  # up to the long lists

echo "== Do all tools agree?"
field() { awk '{print $1}'; }
tagged() { sed -n "s/^$1 (.*) = //p"; }
md5=$(md5sum "$big" | field); sha1=$(sha1sum "$big" | field); sha256=$(sha256sum "$big" | field)
ours=$("$cli" "$big")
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
check "20000 small files" "$(cd "$many" && sha256sum ./*.bin)" "$(cd "$many" && "$cli" --sha256 ./*.bin)"
check "tessmoor-cli --sha256" "$sha256  $big" "$("$cli" --sha256 "$big")"
check "-c of 1000 small files" "$(cd "$small" && sha256sum -c "$data/small.sha256")" \
  "$(cd "$small" && "$cli" -c "$data/small.sha256")"
check "-c of the big file" "$(sha256sum -c "$data/big.sha256")" "$("$cli" -c "$data/big.sha256")"
# Processors with AVX2 (most): the AVX2 kernels forced, as on a processor without the SHA extensions.
avx2_rows=()
if "$one" --avx2 --md5 "$root/bench/run.sh" >/dev/null 2>&1; then  # any regular file
  check "one-checksum --avx2 --all" "$md5 $sha1 $sha256" "$("$one" --avx2 --all "$big" | cut -d" " -f1-3)"
  avx2_rows=(-n avx2-all "$one --avx2 --all $big" -n avx2-sha256 "$one --avx2 --sha256 $big")
fi

echo "== Peak memory"
peak_kib=$(/usr/bin/time -v "$cli" "$big" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "  tessmoor-cli on $size_mib MiB: $peak_kib KiB"
many_peak_kib=$(cd "$many" && /usr/bin/time -v "$cli" --sha256 ./*.bin 2>&1 >/dev/null |
  sed -n 's/.*Maximum resident set size (kbytes): //p')
many_sha256sum_kib=$(cd "$many" && /usr/bin/time -v sha256sum ./*.bin 2>&1 >/dev/null |
  sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "  tessmoor-cli --sha256 on 20000 x 4 KiB: $many_peak_kib KiB (sha256sum: $many_sha256sum_kib KiB)"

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
  -n tessmoor-sha256 "$cli --sha256 $big" \
  -n tessmoor-small-sha256 "cd $small && $cli --sha256 ./*.bin" \
  -n tessmoor-many-sha256 "cd $many && $cli --sha256 ./*.bin" \
  -n sha256sum-many "cd $many && sha256sum ./*.bin" \
  -n tessmoor-check-small "cd $small && $cli -c $data/small.sha256" \
  -n sha256sum-check-small "cd $small && sha256sum -c $data/small.sha256" \
  -n tessmoor-check-big "$cli -c $data/big.sha256" \
  -n sha256sum-check-big "sha256sum -c $data/big.sha256" \
  "${avx2_rows[@]}" \
  >"$results/hyperfine.txt"

echo "== Ratios (wall time; median of the runs, and the best run; $cores usable processors)"
python3 - "$results/hyperfine.json" "$cores" "$peak_kib" "$many_peak_kib" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
cores, peak_kib, many_peak_kib = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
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
line("--sha256 FILE / sha256sum", lambda t: t["tessmoor-sha256"] / t["sha256sum"], 1.0)
line("--sha256 FILE / openssl dgst -sha256", lambda t: t["tessmoor-sha256"] / t["openssl-sha256"], 1.0)
line("--sha256, 1000 x 4 KiB / sha256sum", lambda t: t["tessmoor-small-sha256"] / t["sha256sum-small"], 0.7)
line("--sha256, 20000 x 4 KiB / sha256sum", lambda t: t["tessmoor-many-sha256"] / t["sha256sum-many"], 0.7)
line("-c, 1000 x 4 KiB / sha256sum -c", lambda t: t["tessmoor-check-small"] / t["sha256sum-check-small"], 1.0)
line("-c, one big file / sha256sum -c", lambda t: t["tessmoor-check-big"] / t["sha256sum-check-big"], 1.0)
if "avx2-all" in median:
    line("AVX2 kernels: all three / the SHA-256 stream alone", lambda t: t["avx2-all"] / t["avx2-sha256"], 1.05)
print(f"  {'peak memory (MiB)':<52} {peak_kib / 1024:7.2f}            goal <= 16    "
      f"{'ok' if peak_kib < 16 * 1024 else 'MISSED'}")
print(f"  {'peak memory, --sha256 on 20000 x 4 KiB (MiB)':<52} {many_peak_kib / 1024:7.2f}            goal <= 8     "
      f"{'ok' if many_peak_kib <= 8 * 1024 else 'MISSED'}")
EOF

fi  # up to the long lists

echo "== Long lists (-c): time against sha256sum -c, and peak memory ($list_runs paired runs each)"
# 1,000,000 lines naming missing files; 1,000,000 lines naming the 20000 small files 50 times
# over; 2000 lines of small files; one line of 100 MB (a name no system opens); 200,000 tiny files.
missing_list=$data/missing-1M.sha256
if [ ! -f "$missing_list" ] || [ "$(wc -l <"$missing_list")" -ne 1000000 ]; then
  python3 -c "
import sys
h = '0' * 64
with open(sys.argv[1], 'w') as out:
    out.writelines(f'{h}  missing/file-{i:07d}.bin\n' for i in range(1000000))" "$missing_list"
fi
(cd "$many" && sha256sum ./*.bin) >"$data/many.sha256"
existing_list=$data/existing-1M.sha256
for _ in $(seq 50); do cat "$data/many.sha256"; done >"$existing_list"
head -n 2000 "$data/many.sha256" >"$data/existing-2000.sha256"
long_line=$data/line-100MB.sha256
if [ ! -f "$long_line" ] || [ "$(stat -c %s "$long_line")" -ne 100000067 ]; then
  { printf '%064d  ' 0; head -c 100000000 /dev/zero | tr '\0' x; echo; } >"$long_line"
fi
check "-c of 1,000,000 lines of existing files" "$(cd "$many" && sha256sum -c "$existing_list" | md5sum)" \
  "$(cd "$many" && "$cli" -c "$existing_list" | md5sum)"
check "-c of 200,000 tiny files" "$(cd "$tiny" && sha256sum -c "$data/tiny.sha256" | md5sum)" \
  "$(cd "$tiny" && "$cli" -c "$data/tiny.sha256" | md5sum)"
peak() {  # command...: the peak resident memory in KiB, whatever the command's status
  local report
  report=$(mktemp)
  /usr/bin/time -v -o "$report" "$@" >/dev/null 2>&1 || true
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$report"
  rm -f "$report"
}
hyperfine --style basic --warmup 1 --min-runs "$list_runs" --export-json "$results/lists.json" -i \
  -n tessmoor-missing-1M "cd $many && $cli -c $missing_list >/dev/null 2>&1" \
  -n sha256sum-missing-1M "cd $many && sha256sum -c $missing_list >/dev/null 2>&1" \
  -n tessmoor-existing-1M "cd $many && $cli -c $existing_list >/dev/null 2>&1" \
  -n sha256sum-existing-1M "cd $many && sha256sum -c $existing_list >/dev/null 2>&1" \
  -n tessmoor-existing-2000 "cd $many && $cli -c $data/existing-2000.sha256 >/dev/null 2>&1" \
  -n sha256sum-existing-2000 "cd $many && sha256sum -c $data/existing-2000.sha256 >/dev/null 2>&1" \
  -n tessmoor-line-100MB "$cli -c $long_line >/dev/null 2>&1" \
  -n sha256sum-line-100MB "sha256sum -c $long_line >/dev/null 2>&1" \
  -n tessmoor-tiny-200000 "cd $tiny && $cli -c $data/tiny.sha256 >/dev/null 2>&1" \
  -n sha256sum-tiny-200000 "cd $tiny && sha256sum -c $data/tiny.sha256 >/dev/null 2>&1" \
  >"$results/lists.txt"
memory=()
for list in "$missing_list" "$existing_list" "$data/existing-2000.sha256" "$long_line"; do
  memory+=("$(cd "$many" && peak "$cli" -c "$list")" "$(cd "$many" && peak sha256sum -c "$list")")
done
memory+=("$(cd "$tiny" && peak "$cli" -c "$data/tiny.sha256")" "$(cd "$tiny" && peak sha256sum -c "$data/tiny.sha256")")
python3 - "$results/lists.json" "${memory[@]}" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
kib = [int(k) for k in sys.argv[2:]]
line_mib = 100000067 / 2**20
rows = [("1,000,000 missing files", "missing-1M", 16), ("1,000,000 lines of existing files", "existing-1M", 16),
        ("2000 existing files", "existing-2000", 16), ("one line of 100 MB", "line-100MB", line_mib + 8),
        ("200,000 tiny files", "tiny-200000", 16)]
print(f"  {'':<58} {'tessmoor':>9} {'sha256sum':>9}  {'ratio':>6}   goal")
for i, (text, name, memory_goal) in enumerate(rows):
    ours, theirs = results["tessmoor-" + name], results["sha256sum-" + name]
    ratio = ours["median"] / theirs["median"]
    print(f"  {'-c, ' + text + ': median time (s)':<58} {ours['median']:9.3f} {theirs['median']:9.3f}  {ratio:6.3f}"
          f"   <= 1.0   {'ok' if ratio <= 1.0 else 'MISSED'}")
    ours_mib, theirs_mib = kib[2 * i] / 1024, kib[2 * i + 1] / 1024
    print(f"  {'-c, ' + text + ': peak memory (MiB)':<58} {ours_mib:9.1f} {theirs_mib:9.1f}  {'':>6}"
          f"   <= {memory_goal:.1f} {'ok' if ours_mib <= memory_goal else 'MISSED'}")
EOF

[ "$only" = lists ] && exit 0

echo "== Block kernels, data in the cache (16 KiB per call)"
"$build/bench/kernels" --benchmark_filter=-Paired --benchmark_min_time=1 2>/dev/null | tee "$results/kernels.txt"
# Side by side: each kernel and OpenSSL's digest take turns on the same 16 KiB, each keeps its
# fastest call (see bench/KernelsBench.cpp); five repetitions, their median. Once with OpenSSL's
# own choice of code, once with the SHA extensions hidden from it (bit 29 of CPUID leaf 7 EBX, in
# this process only), so that it runs its AVX2 code like our AVX2 kernels.
paired() {  # output file, then environment assignments
  local out=$1
  shift
  env "$@" "$build/bench/kernels" --benchmark_filter=Paired --benchmark_min_time=0.5 --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$out" >/dev/null 2>&1
}
paired "$results/paired-openssl-native.json"
paired "$results/paired-openssl-avx2.json" OPENSSL_ia32cap=":~0x20000000"
python3 - "$results/paired-openssl-native.json" "$results/paired-openssl-avx2.json" <<'EOF'
import json, sys
def medians(path):
    rows = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") == "median" and "ours/openssl" in b:
            rows[b["run_name"].split("/", 1)[1]] = b
    return rows
native, avx2 = medians(sys.argv[1]), medians(sys.argv[2])
print(f"  {'kernel':<22} {'ours c/B':>9} {'OpenSSL c/B':>12} {'ratio':>7}   {'OpenSSL AVX2 c/B':>16} {'ratio':>7}")
for name in native:
    n, a = native[name], avx2.get(name, {})
    print(f"  {name:<22} {n['ours_c/B']:9.2f} {n['openssl_c/B']:12.2f} {n['ours/openssl']:7.3f}   "
          f"{a.get('openssl_c/B', float('nan')):16.2f} {a.get('ours/openssl', float('nan')):7.3f}")
print("  (cycles per byte at the nominal clock; ratio = ours / OpenSSL, the fastest call of each)")
print(f"  OpenSSL SHA-256: {native['Sha256Portable']['openssl_c/B']:.2f} c/B with its own choice of code, "
      f"{avx2['Sha256Portable']['openssl_c/B']:.2f} c/B with the SHA extensions hidden")
for name in ("Sha1Avx2", "Sha256Avx2"):
    if name in avx2:
        ratio = avx2[name]["ours/openssl"]
        print(f"  {name + ' / OpenSSL AVX2 (cycles per byte)':<52} {ratio:7.3f}            goal <= 1.05  "
              f"{'ok' if ratio <= 1.05 else 'MISSED'}")
EOF

echo "== The window (Xvfb; a one-label Qt Widgets program beside it)"
window=$build/bench/window
if command -v Xvfb >/dev/null && [ -x "$window/window-start" ]; then
  display=${BENCH_DISPLAY:-:$((100 + RANDOM % 100))}
  Xvfb "$display" -br -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  sleep 1
  DISPLAY=$display "$window/window-start" --runs "$window_runs" "$window/minimal-window" "$build/app/tessmoor" \
    2>/dev/null | tee "$results/window-start.txt"
  DISPLAY=$display "$window/window-start" --hashing "$build/app/tessmoor" "$big" 2>/dev/null |
    tee "$results/window-hashing-memory.txt"
  kill $xvfb 2>/dev/null || true
  # From the path's arrival to the checksums shown (offscreen window, timed in the process) against
  # the whole run of tessmoor-cli on the same file, in turns.
  python3 - "$window/window-stall" "$cli" "$big" "$runs" "$results" <<'EOF'
import re, statistics, subprocess, sys, time
stall, cli, big, runs, results = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
window_s, cli_s = [], []
for run in range(runs):
    for which in (("window", "cli") if run % 2 == 0 else ("cli", "window")):
        if which == "window":
            out = subprocess.run([stall, big], capture_output=True, text=True, check=True).stdout
            window_s.append(float(re.search(r"calculation +([0-9.]+) s", out).group(1)))
        else:
            start = time.perf_counter()
            subprocess.run([cli, big], capture_output=True, check=True)
            cli_s.append(time.perf_counter() - start)
ratios = [w / c for w, c in zip(window_s, cli_s)]
print(f"  window hashing {statistics.median(window_s):.2f} s, tessmoor-cli {statistics.median(cli_s):.2f} s "
      f"(medians of {runs} runs each)")
start = open(f"{results}/window-start.txt").read()
frame = float(re.search(r"first frame ratio +([0-9.]+)", start).group(1))
idle = re.search(r"idle memory median +(\d+) KiB against (\d+) KiB", start)
extra_mib = (int(idle.group(1)) - int(idle.group(2))) / 1024
hashing_kib = int(re.search(r"while hashing +(\d+)", open(f"{results}/window-hashing-memory.txt").read()).group(1))
def line(text, value, goal):
    print(f"  {text:<52} {value:7.3f}            goal <= {goal:<5} {'ok' if value <= goal else 'MISSED'}")
line("window: first frame / minimal Qt program's", frame, 1.1)
line("window: idle memory - minimal Qt program's (MiB)", extra_mib, 5)
line("window: hashing / tessmoor-cli (median of pairs)", statistics.median(ratios), 1.05)
line("window: hashing / tessmoor-cli (ratio of medians)", statistics.median(window_s) / statistics.median(cli_s), 1.05)
print(f"  {'window: peak memory while hashing (MiB)':<52} {hashing_kib / 1024:7.1f}")
EOF
else
  echo "  skipped: needs Xvfb and the xcb headers"
fi
