#!/usr/bin/env bash
# Runs the game in a real window on a virtual X server, closes the window as a user would, and
# checks that the program ends cleanly. The demo game relaunches itself every few frames, so
# the window is asked to close until the program has ended.
# Usage: WindowRun.sh DRAVELIN CLOSE_WINDOW DRIVE WORK
set -euo pipefail

dravelin=$1 close_window=$2 drive=$3 work=$4

# Without -noreset the server resets as the last client of one run leaves, and refuses a next
# run that connects meanwhile ("x11 not available").
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"
fi

rm -rf "$work"
mkdir -p "$work/drive"
cp -r "$drive/Data" "$work/drive/"

SDL_VIDEODRIVER=x11 "$dravelin" --drive "$work/drive" >"$work/output.txt" 2>&1 &
game=$!

asked=0
for _ in $(seq 600); do
    kill -0 "$game" 2>/dev/null || break
    if "$close_window" Dravelin; then asked=1; fi
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    kill -TERM "$game"
    echo "the game was still running a minute after its window was asked to close" >&2
    exit 1
fi

if [ "$asked" -eq 0 ]; then
    echo "the game ended before a window named Dravelin was seen:" >&2
    cat "$work/output.txt" >&2
    exit 1
fi
status=0
wait "$game" || status=$?
output=$(cat "$work/output.txt")
if [ "$status" -ne 0 ]; then
    echo "the game ended with status $status:" >&2
    echo "$output" >&2
    exit 1
fi
for text in "=== END" "Dumping all instances..." "MAIN RETURNED"; do
    if [[ "$output" != *"$text"* ]]; then
        echo "expected \"$text\" in the output:" >&2
        echo "$output" >&2
        exit 1
    fi
done
