#!/usr/bin/env bash
# Fails when a C++ source is not formatted by the project's .clang-format.
# To format everything: clang-format -i $(git ls-files '*.cpp' '*.h')
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
clang-format --dry-run -Werror "${sources[@]}"
echo "clang-format: ${#sources[@]} sources formatted"
