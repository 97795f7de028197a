#!/bin/sh
# Cold starts as a user sees them: wall time from exec to exit of the real binary, loader and
# every resource included, repeated. Three starts: `--help` (loader and static set-up only), a
# headless start that runs one frame and exits, and (when xvfb-run is there) a window start
# that presents one frame and closes: exec to exit there bounds exec to the first presented
# frame from above (it adds the shutdown).
# Usage: bench/cold_start.sh BUILD_DIR [REPETITIONS]   (prints min and median per start, ms)
set -eu
build=${1:?usage: cold_start.sh BUILD_DIR [REPETITIONS]}
reps=${2:-10}
bin="$build/tilechase"
[ -x "$bin" ] || { echo "no $bin" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Times `reps` runs of the command; prints "name min median" in milliseconds.
measure() {
    name=$1
    shift
    i=0
    : >"$data/times"
    while [ "$i" -lt "$reps" ]; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "$name: the run failed" >&2; exit 1; }
        end=$(date +%s%N)
        echo $(((end - start) / 1000)) >>"$data/times"
        i=$((i + 1))
    done
    sort -n "$data/times" | awk -v n="$name" '{ t[NR] = $1 } END {
        printf "%-28s min %7.1f ms  median %7.1f ms  (%d runs)\n", n, t[1] / 1000, t[int((NR + 1) / 2)] / 1000, NR }'
}

measure "help" "$bin" --help
measure "headless, one frame" "$bin" --headless --frames 1 --data-dir "$data/save"
if command -v xvfb-run >/dev/null 2>&1; then
    # One X server for every run, so its own start is not counted.
    xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
        data=$1 reps=$2 bin=$3
        i=0
        : >"$data/wtimes"
        while [ "$i" -lt "$reps" ]; do
            start=$(date +%s%N)
            "$bin" --frames 1 --data-dir "$data/save" >/dev/null 2>&1 || { echo "window: the run failed" >&2; exit 1; }
            end=$(date +%s%N)
            echo $(((end - start) / 1000)) >>"$data/wtimes"
            i=$((i + 1))
        done' sh "$data" "$reps" "$bin"
    sort -n "$data/wtimes" | awk '{ t[NR] = $1 } END {
        printf "%-28s min %7.1f ms  median %7.1f ms  (%d runs)\n", "window, first frame, exit", t[1] / 1000, t[int((NR + 1) / 2)] / 1000, NR }'
else
    echo "window: no xvfb-run, not measured"
fi
