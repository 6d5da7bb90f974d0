#!/usr/bin/env bash
# Installs what is missing, builds and runs the program. It reads and writes
# portdat.1 in the folder it is started from. Without a display it runs in a
# virtual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/velmora" "$@"
else
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$root/build/velmora" "$@"
fi
