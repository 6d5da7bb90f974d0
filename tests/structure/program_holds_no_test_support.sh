#!/usr/bin/env bash
# Fails when the shipped program holds what only tests use: the recording
# dialogs or the file-fault switches.
# Usage: program_holds_no_test_support.sh <program>
set -uo pipefail
program=$1
symbols=$(nm -C "$program") || { echo "nm could not read $program"; exit 1; }
found=$(grep -E 'RecordingDialogs|file_faults::|FaultRegistry' <<<"$symbols")
if [ -n "$found" ]; then
  echo "$program holds test support:"
  echo "$found" | head -20
  exit 1
fi
echo "$program holds no recording dialogs and no file-fault switches"
