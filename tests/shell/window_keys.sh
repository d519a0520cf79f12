# Sourced by the real-window tests' inner scripts, which run under xvfb-run.
# Keys go down and up through xdotool and are held long enough for the game
# to see them between two of its reads of the keyboard.

# hold KEY SECONDS: the key held down that long, then a short pause.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.3; }

# quit_with_f10 WINDOW: F10 held once a second, with the focus given back to
# WINDOW first should the window manager have moved it, until the game
# (pid $game) is gone; after ten seconds, fail (the caller's) says so.
quit_with_f10() {
    i=0
    while kill -0 "$game" 2>/dev/null; do
        if [ $((i % 10)) -eq 0 ]; then
            xdotool windowactivate "$1" 2>/dev/null || true
            xdotool keydown F10; sleep 0.1; xdotool keyup F10
        fi
        i=$((i + 1)); [ $i -lt 100 ] || fail "F10 did not quit"; sleep 0.1
    done
}
