#!/usr/bin/env bash
# The game under a file-size limit ("ulimit -f") with the limit's signal at its default, as a shell
# sets one: the dumps at its end and the screenshot do not fit, and the game is not killed. It ends
# as it ends without the limit (status 0, the summary of the game's events and the frame rates), a
# line names each file that was not written with the cause, the files that were there stay whole
# and nothing of the game's own is left beside them.
# Usage: SizeLimit.sh DRAVELIN DRIVE WORK
set -euo pipefail

dravelin=$1 drive=$2 work=$3

rm -rf "$work"
mkdir -p "$work/drive"
cp -r "$drive/Data" "$work/drive/"
printf 'the factories before' >"$work/drive/Factories.txt"
printf 'the instances before' >"$work/drive/Instances.xml"
printf 'the picture before' >"$work/last.png"

fail() {
    echo "$1" >&2
    cat "$work/output.txt" >&2
    exit 1
}

# The output goes through a pipe, which the limit does not cut. A signal that a test runner ignores
# is put back to its default for the game.
status=0
(
    ulimit -f 1
    exec env --default-signal=XFSZ "$dravelin" --headless --no-relaunch --autoplay --fixed-step 0.1 --frames 400 \
        --drive "$work/drive" --screenshot "$work/last.png"
) 2>&1 | cat >"$work/output.txt" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status under the size limit:"

grep -q "Game events: " "$work/output.txt" || fail "no summary of the game's events:"
grep -q "Frame rate: " "$work/output.txt" || fail "no frame rates:"
grep -q "Factories.txt cannot be written (File too large)" "$work/output.txt" || fail "no line for the factory dump:"
grep -q "Instances.xml cannot be written (File too large)" "$work/output.txt" || fail "no line for the instance dump:"
grep -q "^Screenshot $work/last.png not saved: File too large$" "$work/output.txt" || fail "no line for the screenshot:"

[ "$(cat "$work/drive/Factories.txt")" = "the factories before" ] || fail "the factory dump was cut:"
[ "$(cat "$work/drive/Instances.xml")" = "the instances before" ] || fail "the instance dump was cut:"
[ "$(cat "$work/last.png")" = "the picture before" ] || fail "the screenshot was cut:"
left=$(find "$work" -name '*.part')
[ -z "$left" ] || fail "files left beside their places: $left"
echo "The game under a size limit: status 0, its summary, a line for each file, the files before whole"
