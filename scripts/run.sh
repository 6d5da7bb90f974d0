#!/usr/bin/env bash
# Installs what is missing, builds the program alone and runs it. It reads and
# writes portdat.1 in the folder it is started from. Without a display it runs
# in a virtual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" velmora
program="$root/build/velmora"
echo "The program is $program; it can be started from there directly."

# Qt keeps run-time files in a private folder that a root session often lacks;
# without one it warns at every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
else
  echo "No display is set: the window opens in a virtual display (xvfb-run), where it"
  echo "cannot be seen. Press Ctrl+C here to end the program."
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$program" "$@"
fi
