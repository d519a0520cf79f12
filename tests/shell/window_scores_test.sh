#!/bin/sh
# A one-player game in the real window under Xvfb with a window manager,
# keys pressed by xdotool: fire held across the loss of the last life takes
# no continue, the game-over banner shows the final score, the name entry
# takes three initials the arcade way and writes the table; idle at the
# title, the tables show and the demo plays, and a key brings the title
# back. Screenshots of each stage in WORKDIR/shots.
# Usage: window_scores_test.sh VARNAK CONTENT_DIR WORKDIR
set -eu
varnak=$1
content=$2
work=$3

tests=$(cd "$(dirname "$0")" && pwd)
. "$tests/window_tools.sh"
require_tools xvfb-run xdotool openbox xwd convert
rm -rf "$work"
mkdir -p "$work/shots"
cp -r "$content" "$work/game"
rm -f "$work/game/highscores.txt"
cd "$work/game"

cat > ../inner.sh <<INNER
. "$tests/window_keys.sh"
set -eu
fail() {
    echo "FAIL: \$*"
    [ ! -s ../trace.jsonl ] || echo "last step: \$(tail -n 1 ../trace.jsonl | cut -c1-300)"
    kill \$game 2>/dev/null || true
    sleep 2
    kill -9 \$game \$wm 2>/dev/null || true
    exit 1
}
shot() {
    xwd -id \$wid -silent > ../shots/\$1.xwd && convert ../shots/\$1.xwd ../shots/\$1.png && rm ../shots/\$1.xwd
    echo "\$1: \$(tail -n 1 ../trace.jsonl | cut -c1-40)"
}
# Waits (60 s at most) until the last traced step matches the pattern.
waitfor() {
    i=0
    until tail -n 1 ../trace.jsonl | grep -q -- "\$1"; do
        i=\$((i + 1)); [ \$i -lt 600 ] || fail "never reached: \$2"; sleep 0.1
    done
}
openbox >/dev/null 2>&1 &
wm=\$!
sleep 0.5
SDL_AUDIODRIVER=dummy "$varnak" --window --trace ../trace.jsonl 2>../game.err &
game=\$!
wid=\$(timeout 20 xdotool search --sync --name '^Varnak\$' | head -1) || fail "no window"
xdotool windowactivate \$wid 2>/dev/null || true
sleep 2
# The one-player game with the first ship, fire held, the ship left alone.
hold Return 0.2; sleep 1
hold Return 0.2; sleep 1
hold Return 0.2; sleep 3
waitfor '"scene":5,' "the stage"
xdotool keydown v
waitfor '"lives":-1,' "the last life lost"
sleep 1.5; shot countdown
waitfor '"scene":5,.*"profiles":\[null' "the count-down running out"
! grep -q '"continues":3' ../trace.jsonl || fail "held fire took a continue"
sleep 0.6; shot gameover
waitfor '"scene":8,' "the name entry"
xdotool keyup v
sleep 0.5; shot nameentry
hold Up 0.1; hold v 0.1; hold Up 0.1; hold Up 0.1
shot twoletters
hold Return 0.1; hold Down 0.1; hold v 0.1
sleep 0.2; shot entered
waitfor '"scene":0,' "the title after the entry"
grep -q '^1 [0-9]* 0 [0-9-]* BC\.\$' highscores.txt || fail "the table holds: \$(cat highscores.txt)"
echo "table: \$(tail -n 1 highscores.txt)"
# Idle: the tables after 20 s, then the demo's stage.
waitfor '"scene":9,' "the tables"
sleep 1; shot tables
waitfor '"scene":5,' "the demo's stage"
sleep 3; shot demo
hold q 0.1
waitfor '"scene":0,' "the title after the demo"
sleep 1.5; shot title
quit_with_f10 \$wid
wait \$game || fail "the game exited with status \$?"
kill \$wm 2>/dev/null || true
[ ! -s ../game.err ] || { cat ../game.err; fail "the game wrote to stderr"; }
echo "screenshots in $work/shots"
INNER
xvfb-run -a -s "-screen 0 1024x768x24" sh ../inner.sh
