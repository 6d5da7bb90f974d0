#!/usr/bin/env bash
# Fails when a source of the logic library includes a header of Qt Widgets or
# a window layout compiled by uic.
# Usage: logic_includes_no_widgets_header.sh <QtWidgets include folder> <source>...
set -uo pipefail
widgets=$1
shift
count=$#
status=0
for file in "$@"; do
  [ -f "$file" ] || continue  # resources and layouts hold no includes
  while IFS= read -r header; do
    name=${header##*/}
    if [[ $header == QtWidgets/* || $name == ui_*.h ]] || [ -e "$widgets/$name" ]; then
      echo "$file includes $header, a Qt Widgets header"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p' "$file")
done
[ "$status" -eq 0 ] && echo "$count sources of the logic library include no Qt Widgets header"
exit "$status"
