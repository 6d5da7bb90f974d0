#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (windows under Qt's
# offscreen platform, the real-window check under xvfb-run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
