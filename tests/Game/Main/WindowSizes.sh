#!/usr/bin/env bash
# Opens the game's window on a virtual X server's 800 x 600 screen at the sizes a relaunch may
# hand on: one larger than the screen opens fitted to it, one too small to show the picture at the
# least size, and each wholly on the screen.
# Usage: WindowSizes.sh DRAVELIN WINDOW_PLACE DRIVE WORK
set -euo pipefail

dravelin=$1 window_place=$2 drive=$3 work=$4

# Without -noreset the server resets as the last client of one run leaves, and refuses a next
# run that connects meanwhile ("x11 not available").
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 800x600x24 -noreset" "$0" "$@"
fi

rm -rf "$work"
mkdir -p "$work/drive"
cp -r "$drive/Data" "$work/drive/"

# opened_at ASKED EXPECTED: runs the game with the window's place asked so (empty: none), reads
# where its window opened, and ends it as Ctrl-C does.
opened_at() {
    local asked=$1 expected=$2 place=""
    DRAVELIN_WINDOW=$asked SDL_VIDEODRIVER=x11 env --default-signal=INT "$dravelin" --drive "$work/drive" \
        >"$work/output.txt" 2>&1 &
    local game=$!
    for _ in $(seq 600); do
        place=$("$window_place" Dravelin 2>/dev/null) && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    kill -INT "$game" 2>/dev/null || true
    wait "$game" || true
    if [ "$place" != "$expected" ]; then
        echo "DRAVELIN_WINDOW=$asked on an 800x600 screen: the window opened at ${place:-no place}, not at $expected" >&2
        cat "$work/output.txt" >&2
        exit 1
    fi
    echo "DRAVELIN_WINDOW=$asked: the window opened at $place"
}

opened_at "" 800x600+0+0
opened_at 1024x768+0+0 800x600+0+0
opened_at 960x720+-80+-60 800x600+0+0
opened_at 640x480+100+50 640x480+100+50
opened_at 10x10+100+100 320x240+100+100
opened_at 10x10+790+590 320x240+480+360
