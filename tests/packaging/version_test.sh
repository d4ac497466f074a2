#!/usr/bin/env bash
# debian/changelog names the version and release day that CMakeLists.txt gives the game, the
# metainfo and the manual page, and debian/control the same homepage: the package cannot be
# built claiming another release than the game it holds.
#
#   tests/packaging/version_test.sh SOURCE_DIR VERSION YYYY-MM-DD HOMEPAGE
set -euo pipefail
src=$1 version=$2 date=$3 homepage=$4
status=0
check() {  # what, in debian/, what CMakeLists.txt says
  if [ "$2" != "$3" ]; then
    echo "packaging: $1 is \"$2\" in debian/ but \"$3\" in CMakeLists.txt" >&2
    status=1
  fi
}
changelog=$src/debian/changelog
check "the version" "$(dpkg-parsechangelog -l "$changelog" -S Version)" "$version"
check "the release day" "$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)" "$date"
check "the homepage" "$(sed -n 's/^Homepage: *//p' "$src/debian/control")" "$homepage"
exit $status
