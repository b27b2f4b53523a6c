#!/bin/bash
# The history of the matches after scripted sessions in the real window: two golden sessions played
# there (two matches to their end; a match left with Esc and the window closed on the next options)
# add three whole lines to history.tsv, with the names, settings, final scores and statistics the
# trace shows; a line a crash cut off before them is kept apart and skipped with one warning by
# --history, which sums the rest up. A headless replay of the same adds nothing.
#   match_history.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
golden=$(cd "$(dirname "$0")/../golden" && pwd)
export XDG_DATA_HOME=$PWD/data
mkdir -p data/rimblaze
printf '2026-12-20\t21:47:09\tlost\t1\tAL\tCPU\t21' > data/rimblaze/history.tsv  # the crash's half line
mkdir ended left
for d in ended left; do cp court.scn dunk.scn ended/ 2>/dev/null; cp court.scn dunk.scn left/; printf 'AL' > $d/player; done
cat > play.sh <<PLAY
#!/bin/bash
(cd ended && "\$1" --script "$golden/two_matches.script" --seed 7 --trace trace.txt >stdout.txt 2>stderr.txt; echo \$? > code.txt) &
(cd left && "\$1" --script "$golden/ega_left_with_esc.script" --seed 11 --adapter ega --trace trace.txt >stdout.txt 2>stderr.txt; echo \$? > code.txt) &
wait
PLAY
chmod +x play.sh
in_window 170 ./play.sh "$binary"
fail=0
for d in ended left; do
  [ "$(cat $d/code.txt 2>/dev/null)" == 0 ] || { echo "$d: the window run ended with $(cat $d/code.txt 2>/dev/null)"; cat $d/stderr.txt; fail=1; }
  cmp -s $d/trace.txt "$golden/$( [ $d == ended ] && echo two_matches || echo ega_left_with_esc).trace" ||
    { echo "$d: the window's trace is not the golden one"; fail=1; }
done
history=data/rimblaze/history.tsv
cat $history
lines=$(grep -v '^#' $history | tail -n +2)
[ "$(echo "$lines" | wc -l)" == 3 ] || { echo "not three lines after the half one"; fail=1; }
[ "$(head -1 $history | cut -c1-7)" == "# date	" ] && { echo "the half line was taken for the file's start"; fail=1; }
# Each line against what the trace says: result, settings, score (columns 3, 5-13).
expect() { echo "$lines" | cut -f3,5-13 | grep -qxF "$1" || { echo "no line: $1"; fail=1; }; }
expect "lost	ABC	CPU	2	Fast	Hard	yes	on	0	2"
expect "lost	ABC	CPU	2	Slow	Easy	no	off	0	2"
expect "left	JRDAYZ	CPU	31	Slow	Easy	no	off	$(grep '^tick' left/trace.txt | tail -1 | sed 's/.*score=\([0-9]*\),\([0-9]*\).*/\1	\2/')"
# The statistics: the computer's shots of the first match, as the trace counts them.
made=$(awk '/^match/ { m++ } m == 1 && /^shot side=2 .*points=2/ { n++; if (/made=1/) k++ } END { print k + 0 "\t" n + 0 }' ended/trace.txt)
first=$(echo "$lines" | grep '	Fast	Hard	' | cut -f19,20)
[ "$first" == "$made" ] || { echo "the computer's field goals: line $first, trace $made"; fail=1; }
"$binary" --history >summary.txt 2>warnings.txt
cat summary.txt warnings.txt
[ "$(wc -l < warnings.txt)" == 1 ] && grep -q 'history.tsv:1: a damaged line, skipped' warnings.txt ||
  { echo "not one warning for the half line"; fail=1; }
grep -q '^all  *3  *0  *2  *1$' summary.txt || { echo "the summary does not count 3 played, 2 lost, 1 left"; fail=1; }
# A replay headless keeps no history.
before=$(wc -c < $history)
(cd ended && "$binary" --headless --script "$golden/two_matches.script" --seed 7 >/dev/null 2>&1)
[ "$(wc -c < $history)" == "$before" ] || { echo "a headless run added to the history"; fail=1; }
exit $fail
