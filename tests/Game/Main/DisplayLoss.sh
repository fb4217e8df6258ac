#!/usr/bin/env bash
# Takes the display away under the game in a real window, on a virtual X server of each run's own:
# the server cuts the game off (a window manager's kill, xdotool's windowkill), or the server
# ends, in the attract movie, in the game and in the end movie. Each ends as a closed window
# does: one line says that the display went away, then status 0, the summary of the game's
# events, the frame rates up to the phase it was in, the dumps of the factories and of the
# instances and the end of the shut-down, with no failed assertion.
# Usage: DisplayLoss.sh DRAVELIN CLOSE_WINDOW DRIVE WORK
set -euo pipefail

dravelin=$1 close_window=$2 drive=$3 work=$4

rm -rf "$work"
mkdir -p "$work"

# lose_display WAY PHASE: runs the game until it is in the phase, takes the display away and
# checks what the game leaves.
lose_display() {
    local way=$1 phase=$2
    local run="$work/$way-${phase// /-}"
    mkdir -p "$run/drive"
    cp -r "$drive/Data" "$run/drive/"
    # The line that tells the phase has begun, the how-manieth, and the phase that would follow.
    local marker count next
    case $phase in
        "attract movie") marker="^Done!" count=1 next="game" ;;
        game) marker="^Game event: SectionEntered" count=1 next="end movie" ;;
        "end movie")
            marker="^Done!" count=2 next=""
            # A game without a fighter is over at once: the end movie follows.
            sed -i '/ID="Fighter1.Game"/,/<\/TFighterActor>/ s|<IsEnabled>true<|<IsEnabled>false<|' \
                "$run/drive/Data/_packages/_Game.xmp"
            ;;
    esac

    # -displayfd writes the number of a free display once the server takes clients.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$run/display" >"$run/server.txt" 2>&1 &
    local server=$! game=""
    fail() {
        echo "$way in the $phase: $1" >&2
        [ -z "$game" ] || kill -KILL "$game" 2>/dev/null || true
        kill "$server" 2>/dev/null || true
        [ ! -f "$run/output.txt" ] || cat "$run/output.txt" >&2
        exit 1
    }
    for _ in $(seq 300); do
        [ -s "$run/display" ] && break
        kill -0 "$server" 2>/dev/null || fail "the X server did not start: $(cat "$run/server.txt")"
        sleep 0.1
    done
    [ -s "$run/display" ] || fail "the X server took no clients in half a minute"
    local display=":$(head -n 1 "$run/display")"

    # The movies' time moves by the fixed step per frame: each phase lasts a hundred frames or more.
    DISPLAY=$display SDL_VIDEODRIVER=x11 "$dravelin" --drive "$run/drive" --no-relaunch --fixed-step 0.04 \
        >"$run/output.txt" 2>&1 &
    game=$!
    for _ in $(seq 3000); do
        [ "$(grep -c "$marker" "$run/output.txt" || true)" -ge "$count" ] && break
        kill -0 "$game" 2>/dev/null || fail "the game ended before the display went away:"
        sleep 0.1
    done
    [ "$(grep -c "$marker" "$run/output.txt" || true)" -ge "$count" ] || fail "not in the $phase in five minutes:"
    # Held still while the display goes, so that the loss meets it in the phase it was seen in.
    kill -STOP "$game"
    case $way in
        cut-off) DISPLAY=$display "$close_window" --kill Dravelin || fail "no window to kill:" ;;
        server-end)
            kill "$server"
            wait "$server" || true
            ;;
    esac
    kill -CONT "$game"
    for _ in $(seq 1200); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game" 2>/dev/null && fail "still running two minutes after the display went away:"
    local status=0
    wait "$game" || status=$?
    kill "$server" 2>/dev/null || true
    [ "$status" -eq 0 ] || fail "ended with status $status:"

    local output
    output=$(cat "$run/output.txt")
    for text in "The X display $display went away" "Game events: " "Frame rate: $phase" "=== END" \
        "Dumping all instances..." "MAIN RETURNED"; do
        [[ "$output" == *"$text"* ]] || fail "no \"$text\":"
    done
    [ -z "$next" ] || [[ "$output" != *"Frame rate: $next"* ]] || fail "went on to the $next:"
    [[ "$output" != *"failed"* ]] || fail "a failed assertion:"
    [[ "$output" != *"X connection"* && "$output" != *"X Error"* ]] || fail "Xlib's own ending:"
    grep -q "^Factory TApplication " "$run/drive/Factories.txt" 2>/dev/null || fail "no Factories.txt:"
    grep -q "<TApplication " "$run/drive/Instances.xml" 2>/dev/null || fail "no Instances.xml:"
    echo "$way in the $phase: ended as a closed window, with its summary and dumps"
}

for way in cut-off server-end; do
    for phase in "attract movie" game "end movie"; do
        lose_display "$way" "$phase"
    done
done
