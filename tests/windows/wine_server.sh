#!/usr/bin/env bash
# Wine for the Windows checks: "start" makes the prefix (WINEPREFIX) and keeps one Wine server running for
# the whole run, so that no check starts while the last one's server is going away; "stop" ends it.
#   wine_server.sh start|stop
set -eu
case "${1:-}" in
  start)
    wine cmd /c exit </dev/null >/dev/null 2>&1  # makes the prefix
    wineserver -w
    # The server and the prefix's services (services.exe, winedevice.exe) live through the run: started
    # here with no check's output, which CTest waits to see closed, they can keep none open.
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  stop) wineserver -k || true ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
