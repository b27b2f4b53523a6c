#!/usr/bin/env bash
# Wine for the Windows checks: "start" makes the prefix (WINEPREFIX) and keeps one Wine server running for
# the whole run, so that no check starts while the last one's server is going away; "stop" ends it.
#   wine_server.sh start|stop
set -eu
case "${1:-}" in
  start)
    wine cmd /c exit
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1  # its own, not the check's output, which CTest waits to see closed
    ;;
  stop) wineserver -k || true ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
