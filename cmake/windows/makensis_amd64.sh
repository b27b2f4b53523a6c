#!/usr/bin/env bash
# makensis for CPack, making the installer with the 64-bit stub: the default one is 32-bit, which a
# 64-bit-only Wine cannot start (it fails while exiting 0). CMake gives no way to pass "Target
# amd64-unicode" quoted as one argument; this wrapper does, before the script is read.
set -euo pipefail
for arg in "$@"; do
  case "$arg" in
    *.nsi) exec makensis "-XTarget amd64-unicode" "$@" ;;
  esac
done
exec makensis "$@"
