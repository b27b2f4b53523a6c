#!/bin/bash
# The window's smallest size, 320x240: the window tells the window system so (its size hints), a
# remembered size below it opens the window by its scale with one line saying why, and a window made
# smaller than it (here without a window manager to refuse it) is not remembered.
#   window_minimum.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v xprop >/dev/null || missing_tool xprop
conf=$XDG_CONFIG_HOME/rimblaze/rimblaze.conf
mkdir -p "$(dirname "$conf")"
printf '2500 quit\n' > quit.txt
cat > run.sh <<'RUN'
#!/bin/bash
# run.sh NAME SIZE BINARY: the game with --scale 1 unless the file says otherwise, resized to SIZE ("-": not).
name=$1 size=$2
"$3" --script quit.txt >"stdout_$name.txt" 2>"stderr_$name.txt" &
game=$!
win=$(timeout 30 xdotool search --sync --all --pid $game --name '^RimBlaze' | head -1)
sleep 0.5
xprop -id "$win" WM_NORMAL_HINTS > "hints_$name.txt"
xdotool getwindowgeometry "$win" | sed -n 's/ *Geometry: //p' > "size_$name.txt"
[ "$size" != - ] && { xdotool windowsize --sync "$win" ${size/x/ }; sleep 0.5; }
wait $game
echo $? > "code_$name.txt"
RUN
chmod +x run.sh
fail=0
printf 'scale = 1\nwindow_size = 10x10\n' > "$conf"
in_window 60 ./run.sh tiny - "$binary"
echo "window_size = 10x10: a window of $(cat size_tiny.txt); $(cat stderr_tiny.txt)"
[ "$(cat size_tiny.txt)" == 640x480 ] || { echo "the window is not sized by its scale"; fail=1; }
[ "$(cat stderr_tiny.txt)" == "rimblaze: window size 10x10 is below the smallest, 320x240; the window is sized by its scale" ] ||
  { echo "not one line saying why"; fail=1; }
grep -q 'minimum size: 320 by 240' hints_tiny.txt || { echo "no smallest size told:"; cat hints_tiny.txt; fail=1; }
[ "$(cat code_tiny.txt)" == 0 ] || { echo "exit code $(cat code_tiny.txt)"; fail=1; }
printf 'scale = 1\n' > "$conf"
in_window 60 ./run.sh shrunk 40x30 "$binary"
grep -q 'window_size' "$conf" && { echo "a 40x30 window was remembered: $(cat "$conf")"; fail=1; }
in_window 60 ./run.sh grown 700x520 "$binary"
grep -qx 'window_size = 700x520' "$conf" || { echo "a 700x520 window was not remembered: $(cat "$conf")"; fail=1; }
exit $fail
