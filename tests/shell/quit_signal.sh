#!/bin/bash
# SIGTERM while the game waits on the title screen: it leaves graphics mode and ends with code 0,
# without the farewell (that belongs to "n" at the prompt).
#   quit_signal.sh BINARY BUILD_DIR WORK_DIR
set -u
binary=$1 build=$2 work=$3
# In sanitizer builds the window's system libraries (session bus, GL) keep blocks to the end, which
# the leak check would blame on the game: it is off for the window runs only (headless runs keep it).
window_env=(env "ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}")
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$build/court.scn" "$build/dunk.scn" . && printf 'AL' > player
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
