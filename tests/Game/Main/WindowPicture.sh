#!/usr/bin/env bash
# Runs the game in a real window on a virtual X server into the level, keeps its last picture in
# the window, and looks at what the window shows at two sizes, the first and a wider one: the
# picture must fill the window's 4:3 rectangle and match the game's own screenshot of that frame.
# Then closes the window as a user would and checks that the program ends cleanly and tells its
# frame rates.
# Usage: WindowPicture.sh DRAVELIN WINDOW_PICTURE CLOSE_WINDOW DRIVE WORK
set -euo pipefail

dravelin=$1 window_picture=$2 close_window=$3 drive=$4 work=$5

# Without -noreset the server resets as the last client of one run leaves, and refuses a next
# run that connects meanwhile ("x11 not available").
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"
fi

rm -rf "$work"
mkdir -p "$work/drive"
cp -r "$drive/Data" "$work/drive/"

# The attract movie to its end (about 300 frames), then the level with its head-up display.
SDL_VIDEODRIVER=x11 "$dravelin" --drive "$work/drive" --no-relaunch --fixed-step 0.1 --frames 450 --hold \
    --screenshot "$work/last.png" >"$work/output.txt" 2>&1 &
game=$!

fail() {
    echo "$1" >&2
    kill -TERM "$game" 2>/dev/null || true
    cat "$work/output.txt" >&2
    exit 1
}

for _ in $(seq 3000); do
    grep -q "Holding the last picture" "$work/output.txt" && break
    kill -0 "$game" 2>/dev/null || fail "the game ended before it held its last picture:"
    sleep 0.2
done
grep -q "Holding the last picture" "$work/output.txt" || fail "the game did not reach its last picture in ten minutes:"

# The window redraws its picture at its new size within a few frames.
look() {
    local grab=$1 verdict=""
    for _ in $(seq 50); do
        if verdict=$("$window_picture" check Dravelin "$work/last.png" "$grab"); then
            echo "$verdict"
            return 0
        fi
        sleep 0.2
    done
    fail "the window does not show the picture: $verdict"
}
look "$work/window-first.png"
"$window_picture" resize Dravelin 800 450
look "$work/window-wide.png"

"$close_window" Dravelin || fail "no window to close:"
for _ in $(seq 600); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the game was still running a minute after its window was asked to close:"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status:"
for text in "Frames presented: " "Frame rate: attract movie " "Frame rate: game " "MAIN RETURNED"; do
    grep -q "$text" "$work/output.txt" || fail "expected \"$text\" in the output:"
done
