#!/bin/bash
# The window's settings file rewritten by the name file's rules, as an ordinary user meets it, one small
# folder per case: a 0644 file stays 0644; a write-protected one is left alone with one line; a link stays
# and the file it leads to gets the values, its mode kept; a link that leads nowhere yet makes the file
# where it points; a file with a second name (a hard link) keeps both; and, as root with the user's file
# (sudo -E), the file stays the user's.
#   settings_rewrite.sh SAVE_SETTINGS WORK_DIR
# Run by root, the cases run as an ordinary user (ordinary_user.sh); skipped (code 77) when that cannot be done.
set -u
tool=$1 work=$2
scratch_name=rimblaze-settings
# shellcheck source=tests/install/ordinary_user.sh
source "$(dirname "$0")/ordinary_user.sh"
mkdir -p "$work/bin" "$work/cases" && cp "$tool" "$work/bin/" && chmod -R a+rX "$work/bin"
tool=$work/bin/$(basename "$tool")
[ ${#runner[@]} -gt 0 ] && chown "$user:" "$work/cases"
as_user test -w "$work/cases" || { echo "the ordinary user cannot reach $work"; exit 77; }

fail=0
check() {  # check WHAT COMMAND...
  local what=$1; shift
  "$@" || { echo "FAILED: $what"; fail=1; }
}
# save CASE PATH [AS...]: the window's values saved into PATH (by the ordinary user unless AS is given).
save() {
  local name=$1 path=$2; shift 2
  local who=("${runner[@]}")
  [ $# -gt 0 ] && who=("$@")
  "${who[@]}" env -i PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} "$tool" "$path" window_size 800x600 \
    >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.code"
}
holds() { [ "$(cat "$1")" = "$2" ] || { echo "$1 holds \"$(cat "$1")\", not \"$2\""; return 1; }; }
attrs() {  # attrs FILE MODE: the file's permissions
  [ "$(stat -c %a "$1")" = "$2" ] || { echo "$1 is $(stat -c %a "$1"), not $2"; return 1; }
}
saved() { [ "$(cat "$work/$1.code")" = 0 ] && [ ! -s "$work/$1.err" ] || { echo "$1: $(cat "$work/$1.code") $(cat "$work/$1.err")"; return 1; }; }
case_folder() { as_user mkdir -p "$work/cases/$1" && echo "$work/cases/$1"; }
old='scale = 2'
new=$(printf 'scale = 2\nwindow_size = 800x600')

# 1. A 0644 file stays 0644 (it once became 0600).
d=$(case_folder plain)
as_user sh -c "printf '$old\n' > '$d/rimblaze.conf' && chmod 644 '$d/rimblaze.conf'"
save plain "$d/rimblaze.conf"
check "plain: saved" saved plain
check "plain: the value is written" holds "$d/rimblaze.conf" "$new"
check "plain: still 644" attrs "$d/rimblaze.conf" 644

# 2. A write-protected file is left alone, with one line saying why.
d=$(case_folder protected)
as_user sh -c "printf '$old\n' > '$d/rimblaze.conf' && chmod 444 '$d/rimblaze.conf'"
before=$(stat -c %i "$d/rimblaze.conf")
save protected "$d/rimblaze.conf"
check "write-protected: the save fails" test "$(cat "$work/protected.code")" = 1
check "write-protected: one line says why" test "$(cat "$work/protected.err")" = \
  "rimblaze: cannot write $d/rimblaze.conf: Permission denied"
check "write-protected: untouched" holds "$d/rimblaze.conf" "$old"
check "write-protected: the same file, still 444" test "$(stat -c %i:%a "$d/rimblaze.conf")" = "$before:444"

# 3. A link stays; the file it leads to gets the values and keeps its mode.
d=$(case_folder link)
as_user mkdir "$d/dotfiles"
as_user sh -c "printf '$old\n' > '$d/dotfiles/rimblaze.conf' && chmod 640 '$d/dotfiles/rimblaze.conf' &&
  ln -s dotfiles/rimblaze.conf '$d/rimblaze.conf'"
save link "$d/rimblaze.conf"
check "link: saved" saved link
check "link: still a link" test -L "$d/rimblaze.conf" -a "$(readlink "$d/rimblaze.conf")" = dotfiles/rimblaze.conf
check "link: the file it leads to holds the values" holds "$d/dotfiles/rimblaze.conf" "$new"
check "link: the file keeps 640" attrs "$d/dotfiles/rimblaze.conf" 640

# 4. A link that leads nowhere yet: the file is made where it points, the link stays.
d=$(case_folder dangling)
as_user mkdir "$d/dotfiles"
as_user ln -s dotfiles/rimblaze.conf "$d/rimblaze.conf"
save dangling "$d/rimblaze.conf"
check "dangling: saved" saved dangling
check "dangling: still a link" test -L "$d/rimblaze.conf"
check "dangling: the file is made where it points" holds "$d/dotfiles/rimblaze.conf" "window_size = 800x600"

# 5. A second name (a hard link) keeps the file.
d=$(case_folder hardlink)
as_user sh -c "printf '$old\n' > '$d/rimblaze.conf' && ln '$d/rimblaze.conf' '$d/backup.conf'"
save hardlink "$d/rimblaze.conf"
check "hard link: saved" saved hardlink
check "hard link: the value is written" holds "$d/rimblaze.conf" "$new"
check "hard link: the other name holds it too" holds "$d/backup.conf" "$new"

# 6. Root with the user's file (sudo -E): the file stays the user's, 644.
if [ ${#runner[@]} -gt 0 ]; then
  d=$(case_folder root)
  as_user sh -c "printf '$old\n' > '$d/rimblaze.conf' && chmod 644 '$d/rimblaze.conf'"
  save root "$d/rimblaze.conf" env
  check "root: saved" saved root
  check "root: the value is written" holds "$d/rimblaze.conf" "$new"
  check "root: still the user's, 644" test "$(stat -c %U:%G:%a "$d/rimblaze.conf")" = "$user:$(id -gn "$user"):644"
fi
for d in "$work"/cases/*; do
  check "$(basename "$d"): nothing left beside" test -z "$(find "$d" -mindepth 1 -maxdepth 1 -printf '%f\n' | grep -v 'rimblaze.conf\|dotfiles\|backup.conf')"
done
exit $fail
