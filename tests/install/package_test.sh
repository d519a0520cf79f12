#!/bin/sh
# scripts/package builds the Debian package in a tree of its own, lintian
# finds no error in it (the script fails on one), it holds the game, Rigset,
# the content, the desktop entries, icons, compressed manual pages, the
# AppStream data, the copyright file and the changelog, and it depends on
# the libraries the programs use. As root it is also installed into an
# empty root folder with dpkg and removed, which leaves nothing behind.
# Skips (77) without lintian or dpkg-deb.
#
#   package_test.sh SOURCE_TREE WORK_FOLDER
set -eu
source=$1 work=$2
for tool in lintian dpkg-deb cpack; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "$tool is missing (scripts/setup installs it): skipped"
        exit 77
    fi
done
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work"
cd "$work"
rm -f varnak_*.deb
VARNAK_PACKAGE_BUILD_DIR="$work/build" "$source/scripts/package" >package.log 2>&1 ||
    { cat package.log; fail "scripts/package failed"; }
deb=$(ls varnak_*_"$(dpkg --print-architecture)".deb) || fail "no package named varnak_VERSION_ARCH.deb"
sed -n '/lintian says/,$p' package.log

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >contents.txt
for file in /usr/games/varnak /usr/games/rigset /usr/share/varnak/cg/title.bmp /usr/share/varnak/sound/0.wav \
    /usr/share/varnak/stage1script.txt /usr/share/applications/varnak.desktop /usr/share/applications/rigset.desktop \
    /usr/share/icons/hicolor/64x64/apps/varnak.png /usr/share/man/man6/varnak.6.gz /usr/share/man/man6/rigset.6.gz \
    /usr/share/metainfo/net.varnak.varnak.metainfo.xml /usr/share/doc/varnak/copyright \
    /usr/share/doc/varnak/changelog.gz; do
    grep -qxF "$file" contents.txt || fail "the package lacks $file"
done
! grep -q 'install-manifest\|rigset.cfg\|log.txt\|stamp' contents.txt || fail "the package holds a build's or player's file"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libgtk-3-0 libpng16-16 timgm6mb-soundfont; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done

if [ "$(id -u)" -eq 0 ]; then
    # A root of its own: dpkg's database and nothing else.
    rm -rf root
    mkdir -p root/var/lib/dpkg/info root/var/lib/dpkg/updates
    touch root/var/lib/dpkg/status
    find root | sort >before.txt
    dpkg --root="$work/root" --force-depends --force-script-chrootless -i "$deb" >dpkg.log 2>&1 ||
        { cat dpkg.log; fail "dpkg -i failed"; }
    [ -x root/usr/games/varnak ] || fail "dpkg -i installed no game"
    dpkg --root="$work/root" --force-depends --force-script-chrootless --purge varnak >>dpkg.log 2>&1 ||
        { cat dpkg.log; fail "dpkg --purge failed"; }
    find root -path root/var/lib/dpkg -prune -o -print | sort >after.txt
    grep -v '^root/var/lib/dpkg\(/\|$\)' before.txt | diff - after.txt || fail "removing the package left the files above"
    echo "installed and purged with dpkg: nothing left"
fi
echo "the package $deb is complete"
