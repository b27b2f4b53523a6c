#!/usr/bin/env bash
# The checks' way with a missing tool: skipped (77) with the reason on a developer's machine, failed
# (1) naming the tool under CI=true; the browser checks' Python the same.
#   missing_tool_check.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
fail=0
expect() {  # expect CI_VALUE CODE WORD
  local out code
  out=$(CI=$1 bash -c "source '$here/missing_tool.sh'; missing_tool frobnicator; echo still running" 2>&1)
  code=$?
  [ "$code" = "$2" ] || { echo "CI=$1: exit $code, expected $2 ($out)"; fail=1; }
  case "$out" in *frobnicator*"$3"* | *"$3"*frobnicator*) ;; *) echo "CI=$1: \"$out\" does not name the tool and say $3"; fail=1 ;; esac
}
expect true 1 "fails"
expect "" 77 "skipped"
if command -v python3 >/dev/null; then
  for ci in true ""; do
    out=$(cd "$here/../browser" && CI=$ci python3 -c 'import browser_common as bc; bc.missing("frobnicator is not installed")' 2>&1)
    code=$?
    want=77
    [ "$ci" = true ] && want=1
    [ "$code" = "$want" ] || { echo "browser checks, CI=$ci: exit $code, expected $want ($out)"; fail=1; }
  done
fi
[ $fail = 0 ] && echo "a missing tool skips, and fails under CI=true, naming the tool"
exit $fail
