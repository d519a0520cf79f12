#!/bin/sh
# The real window under Xvfb: it opens on a 1280 x 1024 desktop at a whole
# scale that fits with its frame, centred, with its own icon, and shows
# frames; Alt+Enter toggles full screen, F12 saves the 640 x 480 frame (not
# the scaled window) as a PNG, losing the focus stops the game's steps, F10
# quits.
# Usage: window_test.sh VARNAK FIXTURE_WRITER WORKDIR
set -eu
varnak=$1
fixtures=$2
work=$3

. "$(dirname "$0")/window_tools.sh"
require_tools xvfb-run xdotool openbox xlogo xwd xwininfo xprop convert
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$fixtures"

cat > inner.sh <<INNER
set -eu
fail() { echo "FAIL: \$*"; cat game.err; kill \$game \$wm 2>/dev/null || true; exit 1; }
lines() { wc -l < trace.jsonl; }
wait_for() { # condition, what
    i=0
    while ! eval "\$1"; do
        i=\$((i + 1)); [ \$i -lt 100 ] || fail "\$2"; sleep 0.1
    done
}

# A window manager, as a desktop has: full screen and focus go through it.
openbox >/dev/null 2>&1 &
wm=\$!
sleep 0.5
SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR="$work/pictures" "$varnak" --window --trace trace.jsonl 2>game.err &
game=\$!
wid=\$(timeout 20 xdotool search --sync --name '^Varnak\$' | head -1) || fail "no window"
xdotool windowactivate \$wid 2>/dev/null || true
wait_for '[ -s trace.jsonl ] && [ \$(lines) -gt 30 ]' "the game does not run its steps"
echo "window \$wid is stepping: \$(lines) steps"
# Its place: inside the desktop with the window manager's frame, centred,
# 640 x 480 at a whole scale (2x with side borders is 2 pixels too wide).
placed() {
    eval \$(xwininfo -id \$wid | awk '/Absolute upper-left X/ {print "x=" \$NF} /Absolute upper-left Y/ {print "y=" \$NF}
                                   /Width:/ {print "w=" \$NF} /Height:/ {print "h=" \$NF}')
    set -- \$(xprop -id \$wid _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    [ \$# -eq 4 ] || return 1
    left=\$((x - \$1)); right=\$((1280 - x - w - \$2)); top=\$((y - \$3)); bottom=\$((1024 - y - h - \$4))
    [ \$left -ge 0 ] && [ \$right -ge 0 ] && [ \$top -ge 0 ] && [ \$bottom -ge 0 ] &&
        [ \$((left - right)) -le 1 ] && [ \$((right - left)) -le 1 ] &&
        [ \$((top - bottom)) -le 1 ] && [ \$((bottom - top)) -le 1 ] &&
        [ \$((w % 640)) -eq 0 ] && [ \$((w * 3)) -eq \$((h * 4)) ]
}
wait_for placed "the window does not fit the desktop: \$(xwininfo -id \$wid | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')"
echo "placed: \${w}x\${h} at (\$x, \$y), margins \$left \$right \$top \$bottom"
# Its own icon for the task bar: the 64 x 64 one drawn beside the program.
xprop -id \$wid _NET_WM_ICON | head -2 | grep -q 'Icon (64 x 64)' || fail "the window has no 64 x 64 icon"
# What the window shows: the loading picture, not a black or empty window.
xwd -id \$wid -silent > shot.xwd
convert shot.xwd shot.png
mean=\$(convert shot.png -format '%[fx:mean]' info:)
awk "BEGIN { exit !(\$mean > 0.02) }" || fail "the window shows nothing (mean \$mean)"
echo "the window shows the frame (mean brightness \$mean), screenshot in $work/shot.png"

# F12, held a moment as a player presses it: one picture of the frame itself.
xdotool keydown F12; sleep 0.2; xdotool keyup F12
wait_for 'grep -q "screenshot saved" game.err' "F12 saved no picture"
shot=\$(sed -n 's/^varnak: screenshot saved to //p' game.err)
case "\$shot" in "$work/pictures/Varnak/varnak-"*.png) ;; *) fail "the picture went to \$shot" ;; esac
[ "\$(identify -format '%wx%h' "\$shot")" = 640x480 ] || fail "the picture is not 640 x 480: \$(identify "\$shot")"
[ \$(ls pictures/Varnak | wc -l) -eq 1 ] || fail "one press, more pictures: \$(ls pictures/Varnak)"
echo "F12 saved \$shot (\$(identify -format '%wx%h' "\$shot"), the window \$(xwininfo -id \$wid | awk '/Width:/ {w=\$NF} /Height:/ {print w "x" \$NF}'))"

size() { xdotool getwindowgeometry \$wid | sed -n 's/.*Geometry: //p'; }
before=\$(size)
xdotool key alt+Return
wait_for '[ "\$(size)" != "\$before" ]' "Alt+Enter did not change the window (\$before)"
echo "Alt+Enter: \$before -> \$(size)"
xdotool key alt+Return
wait_for '[ "\$(size)" = "\$before" ]' "a second Alt+Enter did not restore the window"

# Another window takes the focus, as on Alt+Tab.
xlogo -geometry 200x200+0+0 &
other=\$!
owid=\$(timeout 20 xdotool search --sync --class xlogo | head -1) || fail "no second window"
xdotool windowactivate \$owid 2>/dev/null || true
xdotool windowfocus \$owid 2>/dev/null || true
sleep 0.5
stopped=\$(lines)
sleep 1
[ \$(lines) -eq \$stopped ] || fail "steps went on while inactive (\$stopped -> \$(lines))"
echo "inactive: steps stopped at \$stopped"
kill \$other 2>/dev/null || true
xdotool windowactivate \$wid
wait_for '[ \$(lines) -gt \$((stopped + 10)) ]' "steps did not resume when active again"
echo "active again: \$(lines) steps"

i=0
while kill -0 \$game 2>/dev/null; do
    # Pressed again each second, should the focus still be on its way back.
    [ \$((i % 10)) -ne 0 ] || xdotool key F10
    i=\$((i + 1)); [ \$i -lt 100 ] || fail "F10 did not quit"; sleep 0.1
done
wait \$game || fail "the game exited with status \$?"
echo "F10 quit the game"
kill \$wm 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" sh inner.sh
