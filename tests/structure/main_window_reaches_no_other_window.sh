#!/usr/bin/env bash
# Fails when the main window's sources reach into the controls of another
# window: a layout of another window (ui_<name>.h other than ui_unit1.h), or
# another window's ui().
# Usage: main_window_reaches_no_other_window.sh <source>...
set -uo pipefail
status=0
for file in "$@"; do
  if grep -nE '#[[:space:]]*include[[:space:]]*[<"]ui_' "$file" | grep -v 'ui_unit1\.h'; then
    echo "$file includes the layout of another window"
    status=1
  fi
  if grep -nE '(->|\.)ui\(\)' "$file"; then
    echo "$file reaches into another window's controls"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "$# sources of TForm1 reach no control of another window"
exit "$status"
