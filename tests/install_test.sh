#!/usr/bin/env bash
# The installed game (cmake --install, as `make install` does) runs from its prefix and reads
# the data installed beside it, not the source tree it was built from.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/dovovozuzu share/dovovozuzu/assets/project.json \
         share/applications/dovovozuzu.desktop share/icons/hicolor/scalable/apps/dovovozuzu.svg \
         share/icons/hicolor/48x48/apps/dovovozuzu.png share/man/man6/dovovozuzu.6 \
         share/metainfo/com.dovovozuzu.trashtruck.metainfo.xml; do
  [ -e "$prefix/$f" ] || { echo "install: $f is missing" >&2; exit 1; }
done
"$prefix/bin/dovovozuzu" --headless --quiet --frames 3 --data-dir "$prefix/data"
# Without its installed main menu the installed game must fail on that file: proof that it
# reads the installed data.
rm "$prefix/share/dovovozuzu/assets/scenes/DovovOzuzuMainMenu.json"
if err="$("$prefix/bin/dovovozuzu" --headless --quiet --frames 3 --data-dir "$prefix/data" 2>&1)"; then
  echo "install: the installed game ran without its installed data" >&2; exit 1
fi
case "$err" in
  *"$prefix/share/dovovozuzu/assets"*) ;;
  *) echo "install: the error does not name the installed data: $err" >&2; exit 1 ;;
esac
echo "install: ok"
