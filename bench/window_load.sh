#!/bin/sh
# The game in a real window under Xvfb for a while, played by xdotool: a
# sixth of the time (at least 5 s) on the title, then the menu's two-player
# game, both players firing and sweeping until the end, then the title.
# Prints the processor time it took as a share of one core, on the title
# and in play, and from its trace the logic steps and drawn frames per
# second (and against the frame timer's 1000/17 per second), the game's
# own FPS figure (and on how many steps it read below 58, one frame short
# of the timer's rate) and the logic step at which each scene was entered.
#
# With a command after WORKDIR, that program (another game, or another
# build of this one) then runs under the same X server for as long, its
# first window given the same keys (Return, Down, Return twice, then the
# arrows held in turn with Ctrl, Space, z and v down), and its share of a
# core is printed beside the game's, with their ratio.
# Usage: window_load.sh VARNAK SECONDS WORKDIR [PEER ARGS...] (needs
# xvfb-run, openbox, xdotool; scripts/setup installs them).
set -eu
varnak=$1
seconds=$2
work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
: > peer.args
[ $# -eq 0 ] || printf '%s\n' "$@" > peer.args

cat > inner.sh <<INNER
set -eu
openbox >/dev/null 2>&1 &
wm=\$!
sleep 0.5
ticks() { awk '{ print \$14 + \$15 }' /proc/\$1/stat; }
now() { date +%s.%N; }
before() { [ \$(awk "BEGIN { print (\$(now) < \$1) }") -eq 1 ]; }
press() { xdotool keydown \$1; sleep 0.15; xdotool keyup \$1; }
title=\$(awk 'BEGIN { t = $seconds / 6; print (t < 5 ? 5 : t) }')

SDL_AUDIODRIVER=dummy "$varnak" --window --trace trace.jsonl 2>game.err &
game=\$!
wid=\$(timeout 20 xdotool search --sync --name '^Varnak\$' | head -1) || { echo "no window"; exit 1; }
xdotool windowactivate \$wid 2>/dev/null || true
# From the first title frame on.
i=0
while [ ! -s trace.jsonl ]; do i=\$((i + 1)); [ \$i -lt 200 ] || { echo "no steps"; exit 1; }; sleep 0.05; done
t0=\$(now); c0=\$(ticks \$game); l0=\$(wc -l < trace.jsonl)
end=\$(awk "BEGIN { printf \"%.3f\", \$t0 + $seconds }")
sleep 0.5; press Return           # skips the reveal
sleep 0.5
ta=\$(now); ca=\$(ticks \$game)
sleep \$title
tb=\$(now); cb=\$(ticks \$game)
press Down                        # two players
sleep 1; press Return
sleep 2.5; press Return           # the first ships: loading, then the stage
sleep 2
tc=\$(now); cc=\$(ticks \$game)
xdotool keydown v z
while before \$(awk "BEGIN { printf \"%.3f\", \$end - 2 }"); do
    xdotool keydown Up w; sleep 0.7; xdotool keyup Up w
    xdotool keydown Down s; sleep 0.7; xdotool keyup Down s
done
xdotool keyup v z
while before \$end; do sleep 0.05; done
t1=\$(now); c1=\$(ticks \$game); l1=\$(wc -l < trace.jsonl)
echo "\$t0 \$t1 \$c0 \$c1 \$l0 \$l1 \$(getconf CLK_TCK) \$ta \$tb \$ca \$cb \$tc \$cc" > figures
i=0
while kill -0 \$game 2>/dev/null; do
    [ \$((i % 10)) -ne 0 ] || xdotool key F10
    i=\$((i + 1)); [ \$i -lt 100 ] || { kill \$game; break; }; sleep 0.1
done
wait \$game || true

if [ -s peer.args ]; then
    set --
    while IFS= read -r a; do set -- "\$@" "\$a"; done < peer.args
    SDL_AUDIODRIVER=dummy "\$@" >peer.out 2>&1 &
    peer=\$!
    pid=\$(timeout 20 xdotool search --sync --onlyvisible --pid \$peer | head -1) || { echo "the other program shows no window"; kill \$peer; exit 1; }
    xdotool windowactivate \$pid 2>/dev/null || true
    sleep 1
    p0=\$(now); q0=\$(ticks \$peer)
    end=\$(awk "BEGIN { printf \"%.3f\", \$p0 + $seconds }")
    sleep 0.5; press Return; sleep 1; press Down; sleep 1; press Return; sleep 2.5; press Return
    xdotool keydown ctrl space v z
    while before \$(awk "BEGIN { printf \"%.3f\", \$end - 2 }"); do
        xdotool keydown Up Left; sleep 0.7; xdotool keyup Up Left
        xdotool keydown Down Right; sleep 0.7; xdotool keyup Down Right
    done
    xdotool keyup ctrl space v z
    while before \$end; do sleep 0.05; done
    p1=\$(now); q1=\$(ticks \$peer)
    echo "\$p0 \$p1 \$q0 \$q1" > peer.figures
    kill \$peer 2>/dev/null || true
    wait \$peer 2>/dev/null || true
fi
kill \$wm 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" sh inner.sh
read -r t0 t1 c0 c1 l0 l1 hz ta tb ca cb tc cc < figures
awk -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v l0="$l0" -v l1="$l1" -v hz="$hz" \
    -v ta="$ta" -v tb="$tb" -v ca="$ca" -v cb="$cb" -v tc="$tc" -v cc="$cc" '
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
    if (fps < 58) short++
    if (fpsMin == "" || fps < fpsMin) fpsMin = fps
    if (fps > fpsMax) fpsMax = fps
}
END {
    wall = t1 - t0; rate = 1000 / 17
    share = 100 * (c1 - c0) / hz / wall
    printf "window %.1f s: processor %.1f %% of one core; on the title %.1f %% (%.1f s), in play %.1f %% (%.1f s)\n",
        wall, share, 100 * (cb - ca) / hz / (tb - ta), tb - ta, 100 * (c1 - cc) / hz / (t1 - tc), t1 - tc
    printf "  logic steps %d, %.2f/s (%.3f of the timer'"'"'s %.2f/s); frames drawn %d, %.2f/s (%.3f)\n",
        n, n / wall, n / wall / rate, rate, draws, draws / wall, draws / wall / rate
    printf "  FPS figure shown %d..%d, mean %.2f, below 58 on %d of %d steps; scenes (scene@step):%s\n",
        fpsMin, fpsMax, fpsSum / counted, short, counted, scenes
    print share > "share"
}' trace.jsonl
if [ -s peer.figures ]; then
    read -r p0 p1 q0 q1 < peer.figures
    awk -v p0="$p0" -v p1="$p1" -v q0="$q0" -v q1="$q1" -v hz="$hz" -v ours="$(cat share)" -v name="$(head -1 peer.args)" '
    END {
        share = 100 * (q1 - q0) / hz / (p1 - p0)
        printf "  beside it, %s: %.1f %% of one core over %.1f s; its share over the game'"'"'s %.2f\n",
            name, share, p1 - p0, (ours > 0 ? share / ours : 0)
    }' /dev/null
fi
