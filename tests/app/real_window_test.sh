#!/usr/bin/env bash
# Starts the real program in a virtual 1024 x 768 display, from a folder that
# holds a portdat.1, and checks that its main window comes up (within 30 s,
# as a loaded machine or a sanitizer build may be slow) 20 pixels
# narrower than the screen and 455 high, then ends it.
set -euo pipefail
program=$1
# The real display, not the offscreen platform of the other tests.
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Zzfood one*1*cup*100*50\r\nZzfood two*2*oz*56*120\r\n' >"$work/portdat.1"
cd "$work"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$0" & pid=$!
  for _ in $(seq 1 300); do
    if xwininfo -root -tree 2>/dev/null | grep -q " 1004x455+"; then
      kill "$pid"; wait "$pid" 2>/dev/null || true
      echo "main window 1004x455 shown"; exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed"; exit 1; }
    sleep 0.1
  done
  xwininfo -root -tree; kill "$pid"; echo "no 1004x455 window"; exit 1
' "$program"
