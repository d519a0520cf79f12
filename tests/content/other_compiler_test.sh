#!/bin/sh
# The content generator built by the other compiler (clang++-14 for a GCC
# build, g++ for a clang build), at another optimisation level, writes the
# same bytes as this build's: the content's hash names it in every replay,
# so a replay recorded on one build verifies on another.
#
#   other_compiler_test.sh SOURCE_TREE THIS_COMPILER_ID CONTENT_FOLDER WORK_FOLDER
#
# Skips (77) when the other compiler is not installed. The other build is
# kept in WORK_FOLDER, so later runs rebuild only what changed.
set -eu
source=$1 compiler=$2 ours=$3 work=$4
case "$compiler" in
GNU) cc=clang-14 cxx=clang++-14 ;;
*) cc=gcc cxx=g++ ;;
esac
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "$cxx is not installed (scripts/setup installs it): skipped"
    exit 77
fi
mkdir -p "$work"
if [ ! -f "$work/build/CMakeCache.txt" ]; then
    CC=$cc CXX=$cxx cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DVARNAK_BENCHMARKS=OFF -DVARNAK_GUI=OFF >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log"; exit 1; }
fi
cmake --build "$work/build" --target varnak-content >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
rm -rf "$work/content"
"$work/build/varnak-content" build "$work/content" >/dev/null
# The player's files and the build's stamp are no content; the demos are
# recorded from the content afterwards, by the game.
if diff -r -x rigset.cfg -x Rigset.cfg -x log.txt -x highscores.txt -x demo -x '.*-stamp' "$ours" "$work/content"; then
    echo "the content built by $cxx is the same, byte for byte"
else
    echo "the content built by $cxx differs from this build's (above)"
    exit 1
fi
