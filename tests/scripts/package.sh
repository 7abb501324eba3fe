#!/usr/bin/env bash
# The client's Debian package, built with CPack from the build folder:
# - it holds the program, its desktop entry and the icon the entry names;
# - its Depends names the package of every library the program links, the platform plugin,
#   Qt's Russian texts and the fonts;
# - apt can install it as `apt install ./file.deb` (simulated; with --install, installed for
#   real, the program found on the path and its libraries resolved, then removed again).
#   bash tests/scripts/package.sh BUILD_DIR [--install]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
install=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack builds the package"
debs=("$work"/out/veltro-erp_*.deb)
[ -f "${debs[0]}" ] || fail "the package file is veltro-erp_VERSION_ARCH.deb"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = veltro-erp ] || fail "the package is named veltro-erp"
depends=$(dpkg-deb -f "$deb" Depends)
named() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *(.*//; s/ *$//' | grep -x "$1" >/dev/null; }
for package in libqt6widgets6 libqt6printsupport6 libqt6gui6 libqt6core6 qt6-qpa-plugins libpq5 \
               qt6-translations-l10n fonts-dejavu-core; do
  named "$package" || fail "Depends names $package ($depends)"
done

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/veltro-erp
[ -x "$program" ] || fail "the program is /usr/bin/veltro-erp"
# Every library the program links comes from a package that Depends names.
for library in $(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  # (awk reads all of ldconfig's list: leaving early would end ldconfig with SIGPIPE)
  path=$(ldconfig -p | awk -v l="$library" '$1 == l && !found { print $NF; found = 1 }')
  [ -n "$path" ] || fail "$library is found on this machine"
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path")
  owner=${owner%%:*}
  named "$owner" || fail "Depends names $owner, the package of $library"
done

entry=$work/root/usr/share/applications/veltro-erp.desktop
[ -f "$entry" ] || fail "the desktop entry is installed"
grep -qx 'Type=Application' "$entry" && grep -qx 'Exec=veltro-erp' "$entry" && grep -qx 'Icon=veltro-erp' "$entry" \
  || fail "the desktop entry starts veltro-erp with its icon"
[ -s "$work/root/usr/share/icons/hicolor/scalable/apps/veltro-erp.svg" ] || fail "the icon the entry names is installed"

apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt can install the package"; }
grep -q '^Inst veltro-erp' "$work/apt.log" || { cat "$work/apt.log"; fail "apt installs veltro-erp"; }

if [ "$install" = --install ]; then
  apt-get install -y "$deb" >/dev/null
  [ "$(command -v veltro-erp)" = /usr/bin/veltro-erp ] || fail "the installed program is on the path"
  ! ldd /usr/bin/veltro-erp | grep -q 'not found' || fail "the installed program finds its libraries"
  apt-get remove -y veltro-erp >/dev/null
fi
echo PASS
