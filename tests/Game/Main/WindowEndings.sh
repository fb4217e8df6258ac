#!/usr/bin/env bash
# Ends the game in each way a player or the desktop ends it, in a real window on a virtual X
# server and headless: the window closed, the window destroyed by another program, Ctrl-C, a
# kill (SIGTERM) and a closed terminal (SIGHUP). Each ends as Ctrl-C does: status 0, the frame
# rates, the dumps of the factories and of the instances, and the end of the shut-down.
# Usage: WindowEndings.sh DRAVELIN CLOSE_WINDOW DRIVE WORK
set -euo pipefail

dravelin=$1 close_window=$2 drive=$3 work=$4

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

rm -rf "$work"
mkdir -p "$work"

# end_run NAME ENDING [game options...]: runs the game on a fresh copy of the drive until it shows
# frames, ends it the named way and checks what it leaves.
end_run() {
    local name=$1 ending=$2
    shift 2
    local run="$work/$name"
    mkdir -p "$run/drive"
    cp -r "$drive/Data" "$run/drive/"
    "$dravelin" --drive "$run/drive" "$@" >"$run/output.txt" 2>&1 &
    local game=$!
    fail() {
        echo "$name: $1" >&2
        kill -KILL "$game" 2>/dev/null || true
        cat "$run/output.txt" >&2
        exit 1
    }
    # The attract movie opens ("Done!") and plays for a second.
    for _ in $(seq 600); do
        grep -q "^Done!" "$run/output.txt" 2>/dev/null && break
        kill -0 "$game" 2>/dev/null || fail "the game ended before it was ended:"
        sleep 0.1
    done
    sleep 1
    case $ending in
        close) "$close_window" Dravelin || fail "no window to close:" ;;
        destroy) "$close_window" --destroy Dravelin || fail "no window to destroy:" ;;
        *) kill "-$ending" "$game" ;;
    esac
    for _ in $(seq 600); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game" 2>/dev/null && fail "still running a minute after it was ended ($ending):"
    local status=0
    wait "$game" || status=$?
    [ "$status" -eq 0 ] || fail "ended by $ending with status $status:"
    local output
    output=$(cat "$run/output.txt")
    for text in "Frame rate: attract movie" "=== END" "Dumping all instances..." "MAIN RETURNED"; do
        [[ "$output" == *"$text"* ]] || fail "ended by $ending without \"$text\":"
    done
    grep -q "^Factory TApplication " "$run/drive/Factories.txt" 2>/dev/null || fail "ended by $ending without Factories.txt:"
    grep -q "<TApplication " "$run/drive/Instances.xml" 2>/dev/null || fail "ended by $ending without Instances.xml:"
    [[ "$output" != *"X Error"* ]] || fail "ended by $ending with an X error:"
    [[ "$output" != *"Frame rate: game"* ]] || fail "ended by $ending in the game, not in the attract movie:"
    echo "$name: ended by $ending with its summary and dumps"
}

for ending in close destroy INT TERM HUP; do
    SDL_VIDEODRIVER=x11 end_run "window-$ending" "$ending"
done
for ending in INT TERM HUP; do
    SDL_VIDEODRIVER=offscreen end_run "headless-$ending" "$ending" --headless
done
