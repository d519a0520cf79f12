#!/bin/sh
# The real window under Xvfb with a window manager, on the generated
# content: the options menu (a volume, the frame counter, the controls page
# and a new key), then a game paused, its menu moved, and Quit to title.
# The game's own F12 pictures of each step stay in WORKDIR/pictures/Varnak
# for a person to look at; the preferences file must hold the choices.
# Usage: window_options_test.sh VARNAK GAME_DIR WORKDIR
set -eu
varnak=$1
content=$2
work=$3

tests=$(cd "$(dirname "$0")" && pwd)
. "$tests/window_tools.sh"
require_tools xvfb-run xdotool openbox
rm -rf "$work"
mkdir -p "$work"
cp -r "$content" "$work/game"
cd "$work/game"

cat > inner.sh <<INNER
. "$tests/window_keys.sh"
set -eu
fail() { echo "FAIL: \$*"; tail -3 trace.jsonl | cut -c1-120; cat game.err; kill \$game \$wm 2>/dev/null || true; exit 1; }
last() { tail -1 trace.jsonl; }
scene() { last | sed -n 's/.*"scene":\([0-9]*\).*/\1/p'; }
wait_for() { # condition, what
    i=0
    while ! eval "\$1"; do
        i=\$((i + 1)); [ \$i -lt 150 ] || fail "\$2"; sleep 0.1
    done
}
# Held a moment, as a player presses a key.
press() { xdotool keydown \$1; sleep 0.08; xdotool keyup \$1; sleep 0.25; }
shots=0
shot() { # what
    xdotool keydown F12; sleep 0.08; xdotool keyup F12
    shots=\$((shots + 1))
    wait_for '[ \$(grep -c "screenshot saved" game.err) -ge \$shots ]' "F12 saved no picture of \$1"
    echo "\$1: \$(sed -n 's/^varnak: screenshot saved to //p' game.err | tail -1)"
}

openbox >/dev/null 2>&1 &
wm=\$!
sleep 0.5
SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR="$work/pictures" "$varnak" --window --trace trace.jsonl 2>game.err &
game=\$!
wid=\$(timeout 20 xdotool search --sync --name '^Varnak\$' | head -1) || fail "no window"
xdotool windowactivate \$wid 2>/dev/null || true
wait_for '[ -s trace.jsonl ] && [ "\$(scene)" = 0 ]' "no title"
sleep 1
press Return
sleep 0.6
press Down
press Down
press Return
wait_for '[ "\$(scene)" = 1 ]' "Options did not open"
sleep 1
shot "the options menu"
press Left
press Left
press Down
press Left
press Down
press Return
sleep 0.3
shot "music 8, effects 9, no frame counter"
press Down
press Down
press Return
sleep 0.3
press Down
press Down
press Down
press Down
press Return
sleep 0.3
shot "the controls page waiting for player 1's shot"
press k
sleep 0.3
shot "player 1 shoots with K"
grep -q '^player1-shot K\$' varnak.prefs || fail "K is not saved: \$(cat varnak.prefs)"
grep -q '^music-volume 8\$' varnak.prefs || fail "music 8 is not saved"
grep -q '^frame-counter off\$' varnak.prefs || fail "the frame counter is not saved"
press Escape
press Escape
wait_for '[ "\$(scene)" = 0 ]' "Back did not reach the title"
sleep 0.8
shot "the title's menu, straight back"
press Up
press Up
sleep 0.3
press Return
sleep 1
press Return
wait_for '[ "\$(scene)" = 5 ]' "no stage"
sleep 4
xdotool keydown Right k; sleep 1; xdotool keyup k Right
press Escape
wait_for 'last | grep -q "\"paused\":1"' "Escape did not pause"
sleep 0.3
shot "paused"
press Down
sleep 0.3
shot "paused, Quit to title chosen"
press Return
wait_for '[ "\$(scene)" = 0 ]' "Quit to title did not reach the title"
echo "quit to the title from the pause"
sleep 1
quit_with_f10 \$wid
wait \$game || fail "the game exited with status \$?"
kill \$wm 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" sh inner.sh
