#!/bin/bash
# Builds the fuzz targets with clang and runs them on their seed corpora.
#   run-fuzz.sh build DIR                  configure and build DIR with clang (NOMVA_FUZZ=ON)
#   run-fuzz.sh run DIR SECONDS [TARGET...] run each target (all when none is named) for SECONDS
#                                          (or until FUZZ_RUNS inputs, when that is set)
# FUZZ_WERROR=ON makes warnings errors, as CI=true does for the other builds (the Makefile and the
# ctest test pass it on).
# FUZZ_SANITIZE=undefined builds with UBSan alone, without ASan: several times faster where the
# code under test allocates much (the HTML view), at the cost of ASan's memory checks.
# FUZZ_WORKERS=N runs N processes of each target side by side on one corpus, each with its own log
# (DIR/<target>.<i>.log), and adds up their executions; FUZZ_RUNS then counts per process.
# Exits 77 (a skip for ctest) when clang or its fuzzer runtime is missing. New inputs a run finds
# go to DIR/corpus/<target>/, never into the seeds; a crash leaves its input in DIR/findings/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
mode=${1:?mode}
dir=${2:?build folder}
targets_all=(fuzz_page fuzz_picture_detect fuzz_picture_bmp fuzz_picture_png fuzz_picture_jpeg
             fuzz_picture_gif fuzz_script fuzz_search fuzz_store_main fuzz_store_xml fuzz_store_food
             fuzz_htmlview)

have_clang() {
    command -v clang >/dev/null && command -v clang++ >/dev/null || return 1
    local probe
    probe=$(mktemp)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer -o "$probe" - 2>/dev/null
    local ok=$?
    rm -f "$probe"
    return $ok
}

case "$mode" in
build)
    if ! have_clang; then
        echo "fuzzing skipped: clang with libFuzzer is not installed (see debian-packages.txt)"
        exit 77
    fi
    sanitizers=(-DNOMVA_SANITIZE=ON -DCMAKE_C_FLAGS= -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS=)
    case "${FUZZ_SANITIZE:-address,undefined}" in
    address,undefined) ;;
    undefined)
        ubsan="-fsanitize=undefined -fno-sanitize-recover=all"
        sanitizers=(-DNOMVA_SANITIZE=OFF "-DCMAKE_C_FLAGS=$ubsan" "-DCMAKE_CXX_FLAGS=$ubsan"
                    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=undefined")
        ;;
    *) echo "FUZZ_SANITIZE is address,undefined (the default) or undefined" >&2; exit 2 ;;
    esac
    cmake -S "$source_dir" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DNOMVA_FUZZ=ON "${sanitizers[@]}" -DNOMVA_TESTS=OFF -DNOMVA_BENCH=OFF \
        -DNOMVA_WERROR="${FUZZ_WERROR:-OFF}" >/dev/null
    cmake --build "$dir" -j "${FUZZ_JOBS:-2}" --target fuzz_targets
    ;;
run)
    seconds=${3:?seconds}
    shift 3
    targets=("$@")
    [ ${#targets[@]} -eq 0 ] && targets=("${targets_all[@]}")
    if [ ! -x "$dir/${targets[0]}" ]; then
        have_clang || { echo "fuzzing skipped: clang with libFuzzer is not installed"; exit 77; }
        echo "no fuzz build in $dir: run '$0 build $dir' first"
        exit 1
    fi
    mkdir -p "$dir/findings"
    status=0
    workers=${FUZZ_WORKERS:-1}
    for target in "${targets[@]}"; do
        mkdir -p "$dir/corpus/$target"
        echo "== $target for ${seconds}s${FUZZ_RUNS:+ or $FUZZ_RUNS inputs}, $workers process(es)"
        logs=()
        pids=()
        for ((i = 1; i <= workers; i++)); do
            log="$dir/$target.log"
            [ "$workers" -gt 1 ] && log="$dir/$target.$i.log"
            logs+=("$log")
            # The store tells damage on standard error, for every input: close it to the targets
            # (libFuzzer keeps its own output and the sanitizers' reports). An input that takes a
            # minute is a hang even on a busy machine, and one that asks for 2 GB at once a finding.
            # The process may grow past that: libFuzzer purges the sanitizer's allocator every
            # second once past half its limit, which made the HTML view target a third slower.
            "$dir/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=60 \
                -malloc_limit_mb=2048 -rss_limit_mb=4096 \
                -close_fd_mask=2 ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} \
                -artifact_prefix="$dir/findings/$target-" \
                "$dir/corpus/$target" "$here/corpus/$target" 2>"$log" &
            pids+=($!)
        done
        for ((i = 0; i < workers; i++)); do
            if ! wait "${pids[$i]}"; then
                status=1
                tail -40 "${logs[$i]}"
            fi
        done
        grep -h '^stat::number_of_executed_units' "${logs[@]}" |
            awk -v t="$target" '{ n += $2 } END { print "stat::number_of_executed_units: " n " (" t ", " NR " process(es))" }' || true
        grep -h '^stat::peak_rss_mb' "${logs[@]}" | sort -k2 -n | tail -1 || true
    done
    exit $status
    ;;
*)
    echo "usage: $0 build DIR | run DIR SECONDS [TARGET...]" >&2
    exit 2
    ;;
esac
