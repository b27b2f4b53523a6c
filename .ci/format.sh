#!/usr/bin/env bash
# The sources keep the style of .clang-format: a file that clang-format would change fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format-14 >/dev/null || {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-format-14 >/dev/null 2>&1 ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-format-14; }
}
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
echo "format: every source file matches .clang-format"
