#!/bin/sh
# The layer check fails on an upward include: a copy of the tree passes,
# then the same copy with objects/ including the stage's dispatcher fails.
set -eu
root=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -R "$root/scripts" "$root/src" "$copy/"
"$copy/scripts/check-layers" || { echo "the unchanged copy fails the check" >&2; exit 1; }
printf '#include "stage/EventDispatch.h"\n' >>"$copy/src/objects/Random.cpp"
if out=$("$copy/scripts/check-layers" 2>&1); then
    echo "an include from objects/ up into stage/ passed the check" >&2
    exit 1
fi
printf '%s\n' "$out" | grep -q 'objects/ includes stage/, a floor above it' || { printf '%s\n' "$out" >&2; exit 1; }
echo "planted upward include refused"
