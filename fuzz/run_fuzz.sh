#!/bin/sh
# Runs one fuzz program for a while over its seeds. New inputs it finds go to a scratch folder,
# never to the seeds of the repository; a crash, leak, time-out or sanitizer report is written
# to the crash folder and ends the run with a failing status.
#   run_fuzz.sh [--fresh] <program> <seed folder> <scratch folder> <seconds> <crash folder> [options]
# --fresh empties the scratch folder first (CTest's short runs start from the seeds alone).
set -eu
fresh=0
if [ "$1" = "--fresh" ]; then fresh=1; shift; fi
program=$1 seeds=$2 scratch=$3 seconds=$4 crashes=$5
shift 5
[ "$fresh" = 1 ] && rm -rf "$scratch"
mkdir -p "$scratch" "$crashes"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
exec "$program" "$scratch" "$seeds" -max_total_time="$seconds" -timeout=30 \
    -artifact_prefix="$crashes/$(basename "$program")-" -print_final_stats=1 "$@"
