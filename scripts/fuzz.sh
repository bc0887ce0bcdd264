#!/usr/bin/env bash
# `make fuzz`: builds the fuzz targets with clang's libFuzzer, address and undefined-behaviour
# sanitizers in a build folder of their own, runs each for FUZZ_SECONDS, and reports how many
# inputs each one tried. Each target works on a scratch copy of its seed corpus inside the build
# folder, so what it discovers never lands in the repository; a fault leaves the input that
# caused it in the build folder's fuzz-findings/ and makes the run fail once every target had
# its turn.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}
targets=(line_file property_bag form_design controls csv)
# libFuzzer looks for leaks after every input that allocated more than it freed, which Qt's
# caches make most inputs of the control driver do; that check cost two thirds of its runs. There
# the sanitizer's check at exit covers leaks instead, without naming the input.
declare -A extra=([controls]=-detect_leaks=0)
# Seeds that live elsewhere in the repository: the program's own window designs.
declare -A seeds=([form_design]=app/forms)

# Optimised a little, with line tables for the reports; assertions stay on.
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only" \
    -DVORLUND_FUZZ=ON -DVORLUND_TESTS=OFF -DVORLUND_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1

summary=()
failed=0
for t in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$t
    findings=$build/fuzz-findings/$t
    log=$build/fuzz-$t.log
    mkdir -p "$corpus" "$findings"
    # What earlier runs found is kept: each run starts where the last one stopped.
    cp -n fuzz/corpus/"$t"/* "$corpus"/
    [ -z "${seeds[$t]:-}" ] || cp -n "${seeds[$t]}"/* "$corpus"/
    echo "== fuzz_$t for $seconds s (log: $log)"
    # An input that takes 25 s under the sanitizers is a hang worth a look, not a slow case.
    if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
        -rss_limit_mb=4096 -artifact_prefix="$findings/" ${extra[$t]:-} "$corpus" >"$log" 2>&1; then
        status=clean
    else
        status="FAULT: see $log and $findings/"
        failed=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    summary+=("$(printf '%-14s %10s executions   %s' "$t" "${runs:-?}" "$status")")
done

echo "== fuzzing, $seconds s per target"
printf '%s\n' "${summary[@]}"
exit $failed
