#!/bin/bash
# SIGTERM while the game waits on the title screen: it leaves graphics mode and ends with code 0,
# without the farewell (that belongs to "n" at the prompt).
#   quit_signal.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
cat > run.sh <<'RUN'
#!/bin/bash
"$1" >stdout.txt 2>stderr.txt &
game=$!
timeout 30 xdotool search --sync --name '^RimBlaze$' >/dev/null
kill -TERM $game
wait $game
echo $? > code.txt
RUN
chmod +x run.sh
SDL_AUDIODRIVER=dummy timeout 60 "${window_env[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" ./run.sh "$binary"
[ "$(cat code.txt)" == "0" ] || { echo "ended with $(cat code.txt)"; exit 1; }
[ ! -s stdout.txt ] || { echo "unexpected output:"; cat stdout.txt; exit 1; }
exit 0
