#!/usr/bin/env bash
# Every shell script of the project (a .sh file, or one that starts with a shell's #!) through shellcheck,
# warnings and errors (.shellcheckrc says where sourced files are); installs shellcheck when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v shellcheck >/dev/null || {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq shellcheck >/dev/null 2>&1 ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq shellcheck; }
}
scripts=()
while IFS= read -r -d '' file; do
  case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh$' && scripts+=("$file") ;;
  esac
done < <(git ls-files -z)
shellcheck -S warning "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} shell scripts without a warning"
