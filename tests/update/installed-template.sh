#!/usr/bin/env bash
# The launch-agent writer looks for its template at <program folder>/../share/zel/: an install
# (into a scratch folder) must put it there, beside the program, as it is in the source tree.
# Usage: installed-template.sh <build folder> <source folder>.
set -euo pipefail

build="${1:?usage: installed-template.sh <build folder> <source folder>}"
source="${2:?usage: installed-template.sh <build folder> <source folder>}"
work="$(mktemp -d "${TMPDIR:-/tmp}/zel-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT

DESTDIR="$work" cmake --install "$build" --prefix /opt/zel >/dev/null
prefix="$work/opt/zel"
name="com.quorvel.product.service.plist"

status=0
if ! ls "$prefix"/bin/* >/dev/null 2>&1; then
    echo "FAIL: no program in $prefix/bin"
    status=1
fi
if ! cmp -s "$source/packaging/launch-agent/$name" "$prefix/share/zel/$name"; then
    echo "FAIL: $prefix/share/zel/$name is missing or differs from the source tree's"
    status=1
fi
[ "$status" -eq 0 ] && echo "ok: the template is installed beside the program"
exit "$status"
