#!/usr/bin/env bash
# What the compiler alone does not check: the whole tree built with a second compiler (clang 14) with
# warnings as errors, clang-tidy over the sources (the checks and why in .clang-tidy), eslint over the
# page's JavaScript (src/host/web/.eslintrc.json) and flake8 over the checks' and benches' Python
# (.flake8). Installs what it needs with apt-get.
#   bash .ci/lint.sh
set -euo pipefail
cd "$(dirname "$0")/.."
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-14 clang-tidy-14 eslint flake8 python3 >/dev/null

CC=clang-14 CXX=clang++-14 cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIMBLAZE_BENCH=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build-clang -j "$(nproc)"
echo "lint: clang 14 builds everything without a warning"

# Every source of ours the clang build compiled (the browser's entry and host are not built natively).
python3 -c 'import json, sys
for e in json.load(open("build-clang/compile_commands.json")):
    f = e["file"]
    if "/src/" in f and "/build-clang/" not in f:
        print(f)' | sort -u >build-clang/tidy-files.txt
xargs -P "$(nproc)" -n 4 clang-tidy-14 -p build-clang --quiet <build-clang/tidy-files.txt 2>/dev/null
echo "lint: clang-tidy finds nothing in $(wc -l <build-clang/tidy-files.txt) sources"

# Debian's eslint runs on Debian's node modules, whatever node is first on the PATH.
NODE_PATH=/usr/share/nodejs eslint --no-eslintrc -c src/host/web/.eslintrc.json \
  src/host/web/page/app.js src/host/web/page/page.js src/host/web/page/screen_fill.js src/host/web/page/storage.js \
  src/host/web/page/touch.js src/host/web/page/online.js src/host/web/page/page_menu.js src/host/web/library_rimblaze.js src/host/web/library_online.js \
  src/host/web/save_folder.js cmake/minify_locals.js
# The service worker as the build writes it from its template (whose @...@ places are no JavaScript), and
# the page's key constants the build makes from src/host/web/page_keys.def.
for made in build-web/site/sw.js build-web/site/page_keys.js; do
  if [ -f "$made" ]; then
    NODE_PATH=/usr/share/nodejs eslint --no-eslintrc -c src/host/web/.eslintrc.json "$made"
  fi
done
echo "lint: eslint finds nothing in the page's scripts"

flake8 tests/browser tests/support tests/relay tests/online tools/relay bench
echo "lint: flake8 finds nothing in the Python"
