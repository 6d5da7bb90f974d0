#!/usr/bin/env bash
# The program's start and memory against an empty Qt Widgets window of the
# same size (build/tools/empty_window), both started the same way in one
# virtual 1024 x 768 display, from an empty folder (no portdat.1), in
# alternating runs:
#
#   bash tools/measure_start.sh [RUNS]      (20 runs of each by default)
#
# A run is timed from the program's start until its 1004 x 455 window is
# mapped; the resident memory is read 1 s after that. Prints the medians, the
# ratio of the start times and the difference of the memory. The empty window
# with one label in the default font is started in the same turns: what any
# window that shows text pays for fontconfig, the font database and its first
# face. Builds what it needs first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
bash "$root/scripts/build.sh" velmora empty_window start_probe >/dev/null
unset QT_QPA_PLATFORM
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  probe=$1/build/tools/start_probe
  for ((i = 0; i < $2; i++)); do
    echo "empty $("$probe" 1004 455 1000 "$1/build/tools/empty_window")"
    echo "text $("$probe" 1004 455 1000 "$1/build/tools/empty_window" --with-text)"
    echo "program $("$probe" 1004 455 1000 "$1/build/velmora")"
  done
 ' _ "$root" "$runs" >"$work/runs.txt"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
empty_ms=$(awk '$1 == "empty" {print $2}' "$work/runs.txt" | median)
program_ms=$(awk '$1 == "program" {print $2}' "$work/runs.txt" | median)
empty_kb=$(awk '$1 == "empty" {print $3}' "$work/runs.txt" | median)
program_kb=$(awk '$1 == "program" {print $3}' "$work/runs.txt" | median)
echo "runs of each: $runs (medians)"
echo "start to the window shown: program $program_ms ms, empty window $empty_ms ms," \
  "ratio $(awk -v p="$program_ms" -v e="$empty_ms" 'BEGIN {printf "%.2f", p / e}')"
awk -v p="$program_kb" -v e="$empty_kb" 'BEGIN {
  printf "resident memory after start: program %.1f MB, empty window %.1f MB, difference %+.1f MB\n",
    p / 1024, e / 1024, (p - e) / 1024
}'
text_ms=$(awk '$1 == "text" {print $2}' "$work/runs.txt" | median)
text_kb=$(awk '$1 == "text" {print $3}' "$work/runs.txt" | median)
awk -v t="$text_ms" -v e="$empty_ms" -v tk="$text_kb" -v ek="$empty_kb" 'BEGIN {
  printf "the empty window with one label (--with-text): %s ms, ratio %.2f, memory %+.1f MB\n",
    t, t / e, (tk - ek) / 1024
}'
