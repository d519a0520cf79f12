#!/bin/sh
# Records the attract loop's demos: each NAME.keys of this folder played by
# the game on a copy of the generated content, for the logic steps its
# "# steps:" line names, into CONTENT/demo/NAME.vrp, and verified. They are
# recorded at every build against the content they ship with, so they
# always verify against it. The copy keeps the settings, log and tables
# that the runs write out of the content folder.
# Usage: record-demos.sh VARNAK CONTENT KEYS_FOLDER WORK_FOLDER
set -eu
varnak=$1 content=$2 keys=$3 work=$4
rm -rf "$work"
mkdir -p "$work/copy"
for f in cg sprite sound music stage1script.txt; do cp -r "$content/$f" "$work/copy/"; done
mkdir -p "$content/demo"
for k in "$keys"/*.keys; do
    name=$(basename "$k" .keys)
    steps=$(sed -n 's/^# steps: *\([0-9][0-9]*\).*/\1/p' "$k")
    [ -n "$steps" ] || { echo "record-demos: $k has no '# steps:' line" >&2; exit 1; }
    (cd "$work/copy" && "$varnak" --headless --steps "$steps" --keys "$k" --record "$work/$name.vrp") >/dev/null
    (cd "$work/copy" && "$varnak" --headless --replay "$work/$name.vrp" --verify) >/dev/null
    mv "$work/$name.vrp" "$content/demo/$name.vrp"
done
rm -rf "$work"
