#!/bin/sh
# A game recorded in the real window under Xvfb (keys pressed by xdotool,
# F10 to quit) replays to the same state headless, and played back in the
# window it verifies too: the window's real-time steps and skipped frames
# take the same course as the headless run's. Closing the window writes the
# replay as F10 does.
# Usage: window_replay_test.sh VARNAK CONTENT_DIR WORKDIR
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

cat > ../inner.sh <<INNER
. "$tests/window_keys.sh"
set -eu
# On failure: where the game stands (its last traced step, its process
# state), then it is stopped, by force when it does not end, so that no
# process keeps the test's output open.
fail() {
    echo "FAIL: \$*"
    [ ! -s ../window.jsonl ] || echo "last step: \$(tail -n 1 ../window.jsonl | cut -c1-200)"
    grep -E '^(State|Threads)' /proc/\$game/status 2>/dev/null || true
    echo "waiting in: \$(cat /proc/\$game/wchan 2>/dev/null)"
    kill \$game 2>/dev/null || true
    sleep 2
    kill -9 \$game \$wm 2>/dev/null || true
    exit 1
}
openbox >/dev/null 2>&1 &
wm=\$!
sleep 0.5
SDL_AUDIODRIVER=dummy "$varnak" --window --record ../window.vrp --trace ../window.jsonl &
game=\$!
wid=\$(timeout 20 xdotool search --sync --name '^Varnak\$' | head -1) || fail "no window"
xdotool windowactivate \$wid 2>/dev/null || true
sleep 2
# The one-player game, the first ship; then up, fire and down in the stage.
hold Return 0.2; sleep 1
hold Return 0.2; sleep 1
hold Return 0.2; sleep 3
xdotool keydown v; hold Up 0.6; hold Right 0.5; xdotool keyup v
hold Escape 0.2; sleep 0.5; hold Escape 0.2
hold Down 0.5
quit_with_f10 \$wid
wait \$game || fail "the recording game exited with status \$?"
[ -s ../window.vrp ] || fail "F10 left no replay"
echo "recorded in the window: \$(wc -c < ../window.vrp) bytes"
SDL_AUDIODRIVER=dummy "$varnak" --window --replay ../window.vrp --verify > ../window-play.txt 2>&1 ||
    fail "played in the window it does not verify: \$(cat ../window-play.txt)"
cat ../window-play.txt

# Closing the window (the window manager's Alt+F4) writes the replay too.
SDL_AUDIODRIVER=dummy "$varnak" --window --record ../closed.vrp &
game=\$!
wid=\$(timeout 20 xdotool search --sync --name '^Varnak\$' | head -1) || fail "no window"
xdotool windowactivate \$wid 2>/dev/null || true
sleep 2
hold Down 0.3
i=0
while kill -0 \$game 2>/dev/null; do
    [ \$((i % 10)) -ne 0 ] || xdotool windowactivate \$wid key alt+F4 2>/dev/null || true
    i=\$((i + 1)); [ \$i -lt 100 ] || fail "closing the window did not end the game"; sleep 0.1
done
wait \$game || fail "the closed game exited with status \$?"
[ -s ../closed.vrp ] || fail "closing the window left no replay"
echo "recorded until the window closed: \$(wc -c < ../closed.vrp) bytes"
kill \$wm 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" sh ../inner.sh
"$varnak" --headless --replay ../window.vrp --verify
"$varnak" --headless --replay ../closed.vrp --verify
