#!/bin/sh
# Runs inside an X server of its own (xvfb-run): starts rigset in the working
# directory and plays the steps on it with real key presses, then answers
# rigset's exit status (124 when it did not end, 125 when a window never
# appeared).
#   wait:TITLE   wait for a window with that title and give it the focus
#   shot:FILE    screenshot of the focused window as PNG
#   click:X,Y    a click in that window; a negative X counts from the right
#   any other    an xdotool key name (Tab, Down, Return, space, ...)
set -u
# X11 only, and no accessibility bus to wait for.
export GDK_BACKEND=x11 NO_AT_BRIDGE=1
rigset=$1
shift
"$rigset" &
pid=$!
window=""
for step; do
    case $step in
        wait:*)
            window=$(timeout 20 xdotool search --sync --onlyvisible --name "^${step#wait:}\$" | head -1)
            if [ -z "$window" ]; then kill "$pid"; exit 125; fi
            xdotool windowfocus --sync "$window"
            # GTK draws a moment after mapping; the first frame must be in.
            sleep 0.5 ;;
        shot:*)
            import -window "$window" "${step#shot:}" ;;
        click:*)
            at=${step#click:}
            x=${at%,*}
            y=${at#*,}
            if [ "$x" -lt 0 ]; then
                width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
                x=$((width + x))
            fi
            xdotool mousemove --window "$window" "$x" "$y" click 1
            sleep 0.15 ;;
        *)
            xdotool key --clearmodifiers "$step"
            sleep 0.15 ;;
    esac
done
# Give rigset a few seconds to end on its own.
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid"; exit 124; fi
wait "$pid"
