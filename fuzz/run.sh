#!/bin/bash
# Fuzzes the data file reader, the tips reader and the data file writer at
# the same time (or only the harnesses named after the workers):
#   fuzz/run.sh SECONDS [WORKERS [HARNESS...]]
# Builds the harnesses with clang in build-fuzz/, grows the work corpora in
# build-fuzz/corpus-<reader>/ (seeded from fuzz/corpus/ and fuzz/regressions/)
# and leaves any input that broke a reader in build-fuzz/findings-<reader>/.
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS [WORKERS per reader, default 4]}
workers=${2:-4}
shift $(( $# < 2 ? $# : 2 ))
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(datafile tips writer)
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
mkdir -p "$build"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
echo "Configuring and building in $build ..."
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANTE_FUZZ=ON >"$build/configure.log" 2>&1 \
    || { tail -20 "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_datafile fuzz_tips fuzz_writer >"$build/build.log" 2>&1 \
    || { tail -20 "$build/build.log"; exit 1; }

# A full play is about 40 KB; a tips file is a few; the writer's input is a
# list of edits.
declare -A max_len=([datafile]=200000 [tips]=65536 [writer]=8192)
# A play near the 32 MiB limit, written and read back under the sanitizers,
# takes some 20 s.
declare -A timeout=([datafile]=10 [tips]=10 [writer]=60)
declare -A pid

for reader in "${harnesses[@]}"; do
    corpus=$build/corpus-$reader
    findings=$build/findings-$reader
    mkdir -p "$corpus" "$findings"
    cp -n "$root/fuzz/corpus/$reader/"* "$corpus/"
    dict=()
    [ -f "$root/fuzz/$reader.dict" ] && dict=(-dict="$root/fuzz/$reader.dict")
    echo "Fuzzing $reader for $seconds s with $workers workers (log: $build/fuzz-$reader.log)"
    "$build/fuzz/fuzz_$reader" -fork="$workers" -max_total_time="$seconds" \
        -rss_limit_mb=2048 -timeout="${timeout[$reader]}" -max_len="${max_len[$reader]}" \
        "${dict[@]}" -artifact_prefix="$findings/" \
        "$corpus" "$root/fuzz/regressions/$reader" >"$build/fuzz-$reader.log" 2>&1 &
    pid[$reader]=$!
done

status=0
for reader in "${harnesses[@]}"; do
    if ! wait "${pid[$reader]}"; then
        status=1
        echo "== $reader: the fuzzer stopped early:"
        tail -n 12 "$build/fuzz-$reader.log"
    fi
done

for reader in "${harnesses[@]}"; do
    echo "== $reader"
    echo "last status line:  $(grep -E '^#[0-9]+: cov:' "$build/fuzz-$reader.log" | tail -n 1 || true)"
    # The merged corpus run once more gives the coverage reached.
    echo "work corpus:       $("$build/fuzz/fuzz_$reader" -runs=0 -max_len="${max_len[$reader]}" \
        "$build/corpus-$reader" 2>&1 | grep -E 'INITED' | tail -n 1 || true)"
    echo "findings:          $(find "$build/findings-$reader" -type f | wc -l) in $build/findings-$reader/"
done
exit "$status"
