#!/usr/bin/env bash
# The Debian package as a player gets it: unpacked into a scratch root, its files where Debian
# puts a game's, its dependencies worked out by the tools, and the installed binary playing
# level 1 with the autopilot on its installed data, its progress stored under XDG_DATA_HOME.
#
#   tests/deb_test.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "deb test: $*" >&2; exit 1; }

dpkg-deb -x "$deb" "$root"
id=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["identifier"])' \
     "$root/usr/share/games/dovovozuzu/project.json")
for f in usr/games/dovovozuzu usr/share/games/dovovozuzu/scenes/DovovOzuzuMainMenu.json \
         usr/share/applications/dovovozuzu.desktop \
         usr/share/icons/hicolor/scalable/apps/dovovozuzu.svg \
         usr/share/icons/hicolor/48x48/apps/dovovozuzu.png \
         usr/share/icons/hicolor/256x256/apps/dovovozuzu.png \
         "usr/share/metainfo/$id.metainfo.xml" usr/share/man/man6/dovovozuzu.6.gz \
         usr/share/doc/dovovozuzu/copyright; do
  [ -f "$root/$f" ] || fail "$f is missing"
done
# The metainfo with the desktop entry it launches, as a software centre reads the two.
appstreamcli validate-tree --pedantic --no-net "$root" >/dev/null ||
  fail "the installed metainfo does not validate with its desktop entry"
desktop-file-validate "$root/usr/share/applications/dovovozuzu.desktop" ||
  fail "the installed desktop entry does not validate"

# The libraries the binary links come from dh_shlibdeps, not from a hand-written list.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libbullet libcurl4 libsqlite3-0 libc6; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done
# The package's version is the game's.
game="$root/usr/games/dovovozuzu"
version=$("$game" --version | cut -d' ' -f2)
[ "$version" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "package $(dpkg-deb -f "$deb" Version), game $version"

# Level 1 with the autopilot, without --data-dir: the store goes under XDG_DATA_HOME.
export XDG_DATA_HOME="$root/xdg" HOME="$root/home"
"$game" --headless --quiet --fps 15 --scene DovovOzuzuGameplay --script - <<'EOF' ||
pref CurrentMode 1
pref SelectedLevel 1
pref SelectedVehicle 0
autopilot on
wait-until 4000 pref Level1IsCompleted == 1
quit
EOF
  fail "the installed game did not play level 1"
[ -f "$XDG_DATA_HOME/dovovozuzu/progress.db" ] || fail "no store under $XDG_DATA_HOME/dovovozuzu"
stored=$(echo "print pref Level1IsCompleted" | "$game" --headless --quiet --script -)
[ "$stored" = "pref Level1IsCompleted = 1" ] || fail "the store says: $stored"

# Without its installed main menu the game fails on that file: it plays the installed data,
# not a source tree it remembers.
rm "$root/usr/share/games/dovovozuzu/scenes/DovovOzuzuMainMenu.json"
if err=$("$game" --headless --quiet --frames 3 2>&1); then
  fail "the installed game ran without its installed data"
fi
case "$err" in
  *"$root/usr/share/games/dovovozuzu"*) ;;
  *) fail "the error does not name the installed data: $err" ;;
esac
echo "deb test: ok"
