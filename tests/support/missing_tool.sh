# Sourced by the script checks: what a check does when a tool it needs is not there.
# shellcheck shell=bash
# missing_tool NAME: the check cannot run without NAME. Elsewhere it is skipped (code 77) saying why;
# under CI=true, where every tool is installed first, it fails naming the tool, so that a missing
# install step cannot hide behind a skip.
missing_tool() {
  if [ "${CI:-}" = true ]; then
    echo "$1 is not installed: under CI=true a check fails rather than skip for a missing tool"
    exit 1
  fi
  echo "skipped: $1 is not installed"
  exit 77
}
