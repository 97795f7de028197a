#!/usr/bin/env bash
# Times three starts as a user sees them, from exec to exit, for one or more builds of tilechase:
#   help      tilechase --help
#   headless  tilechase --headless --frames 1 (splash, first frame, save, exit)
#   window    tilechase --frames 1 on a virtual X display (window, GL, first frame presented, exit)
# Runs are interleaved over the builds, so a loaded machine slows all of them alike; prints the
# median and the fastest of RUNS runs in ms, and each build's ratio to the first one.
#   bench/start_times.sh [-n RUNS] BINARY [BINARY...]
# A run that exits badly, or a window run that did not open its window, stops the script
# instead of giving a figure.
set -euo pipefail
runs=15
if [[ ${1:-} == -n ]]; then runs=$2; shift 2; fi
(($# >= 1)) || { echo "usage: $0 [-n RUNS] BINARY..." >&2; exit 2; }
scratch=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
sleep 1

# One run: prints its wall time in ms.
run() {
  local kind=$1 bin=$2 data=$scratch/data-$RANDOM start end status
  local -a cmd
  case $kind in
    help) cmd=(env -u DISPLAY "$bin" --help) ;;
    headless) cmd=(env -u DISPLAY "$bin" --headless --frames 1 --seed 1 --data-dir "$data") ;;
    window) cmd=(env DISPLAY="$display" SDL_AUDIODRIVER=dummy "$bin" --frames 1 --seed 1 --data-dir "$data") ;;
  esac
  start=$(date +%s%N)
  status=0
  "${cmd[@]}" >"$scratch/out" 2>"$scratch/err" || status=$?
  end=$(date +%s%N)
  if ((status != 0)); then echo "$kind run of $bin failed ($status): $(head -3 "$scratch/err")" >&2; exit 1; fi
  if [[ $kind == window ]] && ! grep -q "Window: SDL video driver" "$scratch/err"; then
    echo "the window run of $bin opened no window: $(head -3 "$scratch/err")" >&2
    exit 1
  fi
  rm -rf "$data"
  echo $(((end - start) / 1000000))
}

stats() { sort -n | awk '{a[NR]=$1} END {printf "%d %d\n", a[int((NR + 1) / 2)], a[1]}'; }

for kind in help headless window; do
  declare -A times=()
  for ((i = 0; i < runs; i++)); do
    for bin in "$@"; do times[$bin]+="$(run "$kind" "$bin") "; done
  done
  base=
  for bin in "$@"; do
    read -r median fastest < <(tr ' ' '\n' <<<"${times[$bin]}" | grep . | stats)
    [[ -z $base ]] && base=$median
    printf '%-9s %-40s median %5d ms  fastest %5d ms  %.2f x the first\n' "$kind" "$bin" "$median" "$fastest" \
      "$(awk -v a="$median" -v b="$base" 'BEGIN {print a / b}')"
  done
  unset times
done
