#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each for SECONDS
# (default 60), as many at a time as there are cores, from a seed corpus made
# afresh (tests/fuzz/make_seeds.py): generated catalogues (clean and damaged)
# with their ISBN list, generated workbooks and grid cell files, and the
# sample files in ../shared/samples when present (VELTRANE_SAMPLES names
# another folder). Fails when a target crashes or reports an error; its log
# and the input that did it are left in build-fuzz/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
samples="${VELTRANE_SAMPLES:-../shared/samples}"
bash scripts/install-deps.sh
command -v clang++ >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang >/dev/null
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELTRANE_BUILD_FUZZ=ON \
  -DVELTRANE_BUILD_TESTS=OFF -DVELTRANE_BUILD_BENCH=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
targets=(record scanner isbn grid_cell_file xls_reader xlsx_reader)
fuzzers=()
for target in "${targets[@]}"; do fuzzers+=("veltrane_${target}_fuzz"); done
cmake --build build-fuzz -j"$(nproc)" --target "${fuzzers[@]}" veltrane-gen-marc
mkdir -p build-fuzz/fuzz
cd build-fuzz/fuzz

rm -rf seeds generated && mkdir -p generated
for seed in 1 2 3; do
  ../bench/veltrane-gen-marc "generated/clean$seed.iso" --records 20 \
    --seed "$seed" --isbn-list "generated/clean$seed.txt" >/dev/null
  ../bench/veltrane-gen-marc "generated/damaged$seed.iso" --records 20 \
    --seed "$seed" --damage 0.3 >/dev/null
done
/usr/bin/python3 ../../tests/fuzz/make_seeds.py seeds "$samples" \
  generated/*.iso --isbn-list generated/clean1.txt

# libfreexl loses a few bytes per file it opens, and libgsf a directory
# entry of some damaged OLE2 files: their own leaks. libgsf's allocations are
# traced to it only by the slow unwinder (glib keeps no frame pointers).
export LSAN_OPTIONS="suppressions=$PWD/../../tests/fuzz/lsan_suppressions.txt"
run() {
  local target="$1" max_len=4096 asan_options=""
  case "$target" in
    xls_reader) max_len=32768 asan_options="fast_unwind_on_malloc=0" ;;
    xlsx_reader) max_len=8192 ;;
  esac
  mkdir -p "corpus/$target" "crashes/$target"
  if ASAN_OPTIONS="$asan_options" \
      "../tests/fuzz/veltrane_${target}_fuzz" "corpus/$target" "seeds/$target" \
      -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
      -artifact_prefix="crashes/$target/" >"$target.log" 2>&1; then
    # The .xls reader's forked children print statistics of their own; the
    # fuzzer's are the last.
    echo "== $target: $(grep -o 'number_of_executed_units: *[0-9]*' "$target.log" | tail -n 1 | grep -o '[0-9]*$') runs"
  else
    echo "== $target FAILED"
    tail -60 "$target.log"
    return 1
  fi
}
export -f run
export seconds
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run {}'
