#!/usr/bin/env bash
# Runs tremvis on the current DISPLAY, waits for its four windows and their
# first frame, saves a PNG of each in the given folder, then stops tremvis
# (by its PID). Usage: screenshots.sh FOLDER TREMVIS FILE...
set -euo pipefail
folder=$1
shift
mkdir -p "$folder"

"$@" &
viewerPid=$!
stopViewer() { kill "$viewerPid" 2>/dev/null || true; wait "$viewerPid" 2>/dev/null || true; }
trap stopViewer EXIT

# The id of the window titled exactly $1, waiting up to 20 seconds.
findWindow() {
    local id
    for _ in $(seq 1 200); do
        if ! kill -0 "$viewerPid" 2>/dev/null; then
            echo "tremvis ended before its windows opened" >&2
            return 1
        fi
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1 || true)
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window \"$1\" appeared" >&2
    return 1
}

titles=("Quellith" "top down" "S looking N" "E looking W")
names=(quellith top-down s-looking-n e-looking-w)
ids=()
for title in "${titles[@]}"; do
    ids+=("$(findWindow "$title")")
done

# The main window's red status text shows once its first frame is drawn; the
# windows redraw continuously, so by then every one of them has drawn.
for _ in $(seq 1 100); do
    xwd -id "${ids[0]}" -silent >"$folder/quellith.xwd"
    if [[ $(convert "$folder/quellith.xwd" -format '%[fx:maxima.r]' info:) != 0 ]]; then
        break
    fi
    sleep 0.1
done

# A window that has not drawn yet is black: a large catalogue takes the small views a
# moment longer, so each is taken again until something shows (10 seconds at most).
for i in "${!ids[@]}"; do
    for _ in $(seq 1 100); do
        xwd -id "${ids[$i]}" -silent >"$folder/${names[$i]}.xwd"
        [[ $(convert "$folder/${names[$i]}.xwd" -format '%[fx:maxima]' info:) != 0 ]] && break
        sleep 0.1
    done
    convert "$folder/${names[$i]}.xwd" "$folder/${names[$i]}.png"
    rm -f "$folder/${names[$i]}.xwd"
    echo "Saved $folder/${names[$i]}.png"
done
