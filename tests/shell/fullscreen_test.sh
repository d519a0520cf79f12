#!/bin/sh
# Full screen with no window manager: nobody makes the window full screen
# for the game, so the window covers the 1280 x 1024 display itself, and
# the picture SDL draws for the whole display is all seen (at the place
# picked for a window, 32 rows down, the bottom 32 rows were lost). Alt+Enter
# gives it its window back and takes it full screen again.
# Usage: fullscreen_test.sh VARNAK CONTENT WORKDIR
set -eu
varnak=$1
content=$2
work=$3

. "$(dirname "$0")/window_tools.sh"
require_tools xvfb-run xdotool xwininfo convert xwd
rm -rf "$work"
cp -r "$content" "$work"
cd "$work"

cat > inner.sh <<INNER
set -eu
fail() { echo "FAIL: \$*"; cat game.err; kill \$game 2>/dev/null || true; exit 1; }
geometry() {
    xwininfo -id \$wid | awk '/Absolute upper-left X/ {x=\$NF} /Absolute upper-left Y/ {y=\$NF}
                              /Width:/ {w=\$NF} /Height:/ {h=\$NF} END {print w "x" h "+" x "+" y}'
}
wait_for() { # geometry, what
    i=0
    while [ "\$(geometry)" != "\$1" ]; do
        i=\$((i + 1)); [ \$i -lt 50 ] || fail "\$2: the window is \$(geometry), not \$1"; sleep 0.1
    done
}
alt_enter() { xdotool keydown alt keydown Return; sleep 0.05; xdotool keyup Return keyup alt; }
SDL_AUDIODRIVER=dummy "$varnak" --trace trace.jsonl 2>game.err &
game=\$!
wid=\$(timeout 20 xdotool search --sync --name "^Varnak\$" | head -1)
[ -n "\$wid" ] || fail "no window"
wait_for 1280x1024+0+0 "full screen at start"
# The title as the game shows it, 2x: 32 black rows above and below.
i=0
while [ \$(cat trace.jsonl 2>/dev/null | wc -l) -lt 150 ]; do i=\$((i + 1)); [ \$i -lt 200 ] || fail "no steps"; sleep 0.1; done
xwd -root -silent | convert xwd:- -crop 1280x1+0+32 -format '%[fx:maxima]' info: > top.txt
xwd -root -silent | convert xwd:- -crop 1280x1+0+991 -format '%[fx:maxima]' info: > bottom.txt
[ "\$(cat top.txt)" != 0 ] || fail "the picture's first row is black"
[ "\$(cat bottom.txt)" != 0 ] || fail "the picture's last row is black (cut off)"
alt_enter
wait_for 1280x960+0+32 "a window after Alt+Enter"
alt_enter
wait_for 1280x1024+0+0 "full screen again after Alt+Enter"
xdotool keydown F10; sleep 0.05; xdotool keyup F10
wait \$game || fail "the game did not end cleanly on F10"
echo "full screen covers the display, with and after a window"
INNER
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh inner.sh
