#!/bin/sh
# The game in a real window under Xvfb for a while, played by xdotool: the
# menu's two-player game, then both players firing and sweeping until they
# lose, then the title. Prints the processor time it took as a share of one
# core, and from its trace the logic steps and drawn frames per second (and
# against the frame timer's 1000/17 per second), the game's own FPS figure
# and the logic step at which each scene was entered.
# Usage: window_load.sh VARNAK SECONDS WORKDIR (needs xvfb-run, openbox,
# xdotool; scripts/setup installs them).
set -eu
varnak=$1
seconds=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"

cat > inner.sh <<INNER
set -eu
openbox >/dev/null 2>&1 &
wm=\$!
sleep 0.5
SDL_AUDIODRIVER=dummy "$varnak" --window --trace trace.jsonl 2>game.err &
game=\$!
start=\$(date +%s.%N)
wid=\$(timeout 20 xdotool search --sync --name '^Varnak\$' | head -1) || { echo "no window"; exit 1; }
xdotool windowactivate \$wid 2>/dev/null || true
# From the first title frame on.
i=0
while [ ! -s trace.jsonl ]; do i=\$((i + 1)); [ \$i -lt 200 ] || { echo "no steps"; exit 1; }; sleep 0.05; done
ticks() { awk '{ print \$14 + \$15 }' /proc/\$game/stat; }
t0=\$(date +%s.%N); c0=\$(ticks); l0=\$(wc -l < trace.jsonl)
press() { xdotool keydown \$1; sleep 0.15; xdotool keyup \$1; }
sleep 0.5; press Return           # skips the reveal
sleep 1; press Down               # two players
sleep 1; press Return
sleep 2.5; press Return           # the first ships: loading, then the stage
xdotool keydown v z
while [ \$(awk "BEGIN { print (\$(date +%s.%N) - \$t0 < $seconds - 2) }") -eq 1 ]; do
    xdotool keydown Up w; sleep 0.7; xdotool keyup Up w
    xdotool keydown Down s; sleep 0.7; xdotool keyup Down s
done
xdotool keyup v z
while [ \$(awk "BEGIN { print (\$(date +%s.%N) - \$t0 < $seconds) }") -eq 1 ]; do sleep 0.05; done
t1=\$(date +%s.%N); c1=\$(ticks); l1=\$(wc -l < trace.jsonl)
echo "\$t0 \$t1 \$c0 \$c1 \$l0 \$l1 \$(getconf CLK_TCK)" > figures
i=0
while kill -0 \$game 2>/dev/null; do
    [ \$((i % 10)) -ne 0 ] || xdotool key F10
    i=\$((i + 1)); [ \$i -lt 100 ] || { kill \$game; break; }; sleep 0.1
done
wait \$game || true
kill \$wm 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" sh inner.sh
read -r t0 t1 c0 c1 l0 l1 hz < figures
awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v l0="$l0" -v l1="$l1" -v hz="$hz" '
function field(name) { if (match($0, "\"" name "\":-?[0-9]+")) return substr($0, RSTART + length(name) + 3, RLENGTH - length(name) - 3) + 0; return -1 }
{
    scene = field("scene"); draw = field("drawFrame"); fps = field("fps")
    # Drawn frames: the count goes back to 0 when a scene is entered.
    delta = (NR > 1 && scene == lastScene && draw >= lastDraw) ? draw - lastDraw : draw
    if (NR == 1 || scene != lastScene) scenes = scenes sprintf(" %d@%d", scene, NR)
    lastScene = scene; lastDraw = draw
    if (NR <= l0 || NR > l1) next
    draws += delta; n++
    # The FPS figure is 0 until its first window of a second has passed.
    if (fps == 0 && !counted) next
    counted++; fpsSum += fps
    if (fpsMin == "" || fps < fpsMin) fpsMin = fps
    if (fps > fpsMax) fpsMax = fps
}
END {
    wall = t1 - t0; rate = 1000 / 17
    printf "window %.1f s: processor %.1f %% of one core\n", wall, 100 * (c1 - c0) / hz / wall
    printf "  logic steps %d, %.2f/s (%.3f of the timer'"'"'s %.2f/s); frames drawn %d, %.2f/s (%.3f)\n",
        n, n / wall, n / wall / rate, rate, draws, draws / wall, draws / wall / rate
    printf "  FPS figure shown %d..%d, mean %.2f; scenes (scene@step):%s\n", fpsMin, fpsMax, fpsSum / counted, scenes
}' trace.jsonl
