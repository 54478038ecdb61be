#!/usr/bin/env bash
# The checked build: every test (but the package's) under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for FUZZ_SECONDS (30 by
# default), all in build-san/. With clang the fuzzers are built too (the
# libraries then also carry libFuzzer's coverage hooks); without it only the
# tests run. -O1 keeps the build short; the checks do not need more.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compilations of another checkout beside this one (a CI clone) find each
# other in ccache's cache: paths below the parent folder count as relative.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
scripts/setup.sh
root=$PWD
build=$root/build-san
seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc)

fuzz=OFF
compilers=()
debug_info=-g1
if command -v clang++ > /dev/null; then
    fuzz=ON
    compilers=(-DCMAKE_CXX_COMPILER=clang++)
    debug_info=-gline-tables-only
else
    echo "sanitize: clang is not installed; the fuzzers are not built"
fi

cmake -S . -B "$build" -G Ninja "${compilers[@]}" \
    -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 $debug_info" \
    -DKESTRA_SANITIZE=ON -DKESTRA_WERROR=ON -DKESTRA_GUIDE_PICTURES=OFF -DKESTRA_FUZZ=$fuzz -DKESTRA_BENCH=OFF > /dev/null
targets=(help_file kestra kestra-sim kestra-cli) # the end-to-end tests use these
# The package's tests check its layout, names and metadata, which are the
# same as in the plain run's package; they run there, not here.
unchecked=(package)
for dir in tests/*/; do
    area=$(basename "$dir")
    [[ " ${unchecked[*]} " == *" $area "* ]] && continue
    compgen -G "$dir*.cpp" > /dev/null && targets+=("test_$area")
done
if [ "$fuzz" = ON ]; then
    for source in fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

# fontconfig keeps its caches until exit; nothing of ours is suppressed.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 900 -E "^test_($(IFS='|'; echo "${unchecked[*]}"))_NOT_BUILT\$")

[ "$fuzz" = ON ] || exit 0
# The harnesses write their files (the log of every run) to a scratch
# folder; in memory they run several times faster.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
# A small quarantine for freed memory: each run builds a whole window, and
# the default quarantine (256 MB) would hold the memory of hundreds of them
# and slow every run down.
export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16"
for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    corpus=$root/fuzz/corpus/${name#fuzz_}
    found=$build/fuzz/found/$name # new inputs; the seeds in the repository stay as they are
    rm -rf "$found" && mkdir -p "$found"
    log=$build/fuzz/$name.log
    echo "fuzz: $name for ${seconds}s"
    if ! "$build/fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/$name-" "$found" "$corpus" > "$log" 2>&1; then
        grep -v '^#' "$log" | tail -n 80
        echo "fuzz: $name found a fault; the input is in $build/fuzz/"
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
