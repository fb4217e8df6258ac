#!/usr/bin/env bash
# Ends the game in each way a player or the desktop ends it, in a real window on a virtual X
# server and headless: the window closed, the window destroyed by another program, Ctrl-C, a
# kill (SIGTERM) and a closed terminal (SIGHUP). Each ends as Ctrl-C does: status 0, the frame
# rates, the dumps of the factories and of the instances, and the end of the shut-down. Then a
# game that ends by itself relaunches the program, whose new window opens at the size and place
# the player gave the old one.
# Usage: WindowEndings.sh DRAVELIN CLOSE_WINDOW WINDOW_PLACE DRIVE WORK
set -euo pipefail

dravelin=$1 close_window=$2 window_place=$3 drive=$4 work=$5

# Without -noreset the server resets as the last client of one run leaves, and refuses a next
# run that connects meanwhile ("x11 not available").
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"
fi

rm -rf "$work"
mkdir -p "$work"

# A job in the background of a script starts with SIGINT ignored (and SIGHUP too when the tests
# run under nohup), which the game keeps; the game in a terminal has them at their defaults.
game_as_in_a_terminal=(env --default-signal=HUP,INT,TERM "$dravelin")

# end_run NAME ENDING [game options...]: runs the game on a fresh copy of the drive until it shows
# frames, ends it the named way and checks what it leaves.
end_run() {
    local name=$1 ending=$2
    shift 2
    local run="$work/$name"
    mkdir -p "$run/drive"
    cp -r "$drive/Data" "$run/drive/"
    "${game_as_in_a_terminal[@]}" --drive "$run/drive" "$@" >"$run/output.txt" 2>&1 &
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

# A game without a fighter is over at once: the end movie follows and then the relaunch.
relaunch="$work/relaunch"
mkdir -p "$relaunch/drive"
cp -r "$drive/Data" "$relaunch/drive/"
sed -i '/ID="Fighter1.Game"/,/<\/TFighterActor>/ s|<IsEnabled>true<|<IsEnabled>false<|' \
    "$relaunch/drive/Data/_packages/_Game.xmp"
SDL_VIDEODRIVER=x11 "${game_as_in_a_terminal[@]}" --drive "$relaunch/drive" --fixed-step 0.1 >"$relaunch/output.txt" 2>&1 &
game=$!
fail() {
    echo "relaunch: $1" >&2
    kill -KILL "$game" 2>/dev/null || true
    cat "$relaunch/output.txt" >&2
    exit 1
}
# wait_for_movie N: until the Nth movie opened (the attract movie, the end movie, the new run's).
wait_for_movie() {
    for _ in $(seq 1800); do
        [ "$(grep -c "^Done!" "$relaunch/output.txt")" -ge "$1" ] && return 0
        kill -0 "$game" 2>/dev/null || fail "the game ended before the relaunch:"
        sleep 0.1
    done
    fail "movie $1 did not open in three minutes:"
}
wait_for_movie 1
"$window_place" Dravelin 800x600+90+70 || fail "no window to move:"
sleep 1
moved=$("$window_place" Dravelin)
wait_for_movie 3
kept=$("$window_place" Dravelin) || fail "no window after the relaunch:"
kill -INT "$game"
wait "$game" || fail "the relaunched run did not end cleanly:"
[ "$moved" = "800x600+90+70" ] || fail "the window did not move: $moved"
[ "$kept" = "$moved" ] || fail "the relaunched window opened at $kept, not where the player left it ($moved):"
echo "relaunch: the new window opened at $kept as the old one was left"
