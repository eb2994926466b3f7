#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made: lintian (when installed; an error fails the
# check), its dependencies and configuration files, the files it installs (unpacked with dpkg-deb -x
# into a temporary root), the manual pages, the desktop entries and the file types they open, and a
# smoke start of the unpacked single-mix program offscreen with its settings and documents folders in
# that root: it reaches its first dialog (the application-selection and login dialog) and prepares the
# user data root from the program folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

fail() { echo "check_package: $*" >&2; exit 1; }

shopt -s nullglob
packages=(dist/feedsuite_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "expected one dist/feedsuite_*.deb, found ${#packages[@]}"
deb="${packages[0]}"
version="$(sed -n 's/^project(FeedSuite VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ "$(basename "$deb")" = "feedsuite_${version}_$(dpkg --print-architecture).deb" ] || fail "unexpected name $deb"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

if command -v lintian >/dev/null 2>&1; then
  echo "check_package: lintian $deb"
  lintian --display-info --fail-on error "$deb" || fail "lintian reports errors"
else
  echo "check_package: lintian is not installed (bash scripts/setup.sh installs it), not run"
fi

echo "check_package: dpkg-deb --info $deb"
dpkg-deb --info "$deb"
depends="$(dpkg-deb --field "$deb" Depends)"
for dep in libqt6widgets6 libqt6core6 libcurl libsodium qt6-translations-l10n xdg-utils; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version is not the project's $version"

# No maintainer scripts: removal takes exactly the package's files, never the user's data, settings or
# backups; the settings file is a configuration file that an upgrade keeps when it was changed.
dpkg-deb -e "$deb" "$root/DEBIAN"
for script in preinst postinst prerm postrm; do
  [ ! -e "$root/DEBIAN/$script" ] || fail "the package has a $script script"
done
grep -qx '/etc/xdg/feedsuite/HKEY_LOCAL_MACHINE.ini' "$root/DEBIAN/conffiles" || fail "settings file is no conffile"

dpkg-deb -x "$deb" "$root/pkg"
pkg="$root/pkg"
# Every file below the places the package owns.
unexpected="$(cd "$pkg" && find . -type f | grep -Ev '^\./(usr/bin/(Ruduva_Rir28|Pelvan_Riz10)|usr/share/feedsuite/.+|usr/share/applications/(ruduva_rir28|pelvan_riz10)\.desktop|usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/(ruduva_rir28|pelvan_riz10)\.png|usr/share/man/man1/(Ruduva_Rir28|Pelvan_Riz10)\.1\.gz|usr/share/doc/feedsuite/(copyright|changelog\.gz)|usr/share/mime/packages/feedsuite\.xml|etc/xdg/feedsuite/HKEY_LOCAL_MACHINE\.ini)$' || true)"
[ -z "$unexpected" ] || fail "files outside the package's places: $unexpected"
for program in Ruduva_Rir28 Pelvan_Riz10; do
  [ -x "$pkg/usr/bin/$program" ] || fail "usr/bin/$program missing or not executable"
done
for file in user-data/PVNREFMAT.DBF user-data/PVNBMDESC.DBF user-data/PVNHATUKOD.DBF user-data/PVNHTBMSPEC.DBF \
            user-data/Data/ORNEK1.PKD PDF_Data/helvetica.ftb; do
  [ -f "$pkg/usr/share/feedsuite/$file" ] || fail "program folder lacks $file"
done
[ -n "$(find "$pkg/usr/share/feedsuite/help" -name '*.htm*' -print -quit 2>/dev/null)" ] || fail "no help pages"
for size in 48 128 256; do
  for icon in ruduva_rir28 pelvan_riz10; do
    [ -f "$pkg/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "icon $icon $size missing"
  done
done
settings="$pkg/etc/xdg/feedsuite/HKEY_LOCAL_MACHINE.ini"
grep -qx 'PKpath=/usr/share/feedsuite' "$settings" || fail "PKpath is not /usr/share/feedsuite: $(cat "$settings")"
grep -qx 'PKrmdo=1' "$settings" || fail "PKrmdo missing: $(cat "$settings")"

# A manual page per program, and the Debian copyright file and changelog (its latest entry the package's
# version).
for program in Ruduva_Rir28 Pelvan_Riz10; do
  page="$pkg/usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "no manual page $program(1)"
  gzip -t "$page" || fail "$page is no gzip file"
  zcat "$page" | grep -q "^$program \\\\- " || fail "$program(1) does not name $program"
done
[ -s "$pkg/usr/share/doc/feedsuite/copyright" ] || fail "no copyright file"
changelog_top="$(zcat "$pkg/usr/share/doc/feedsuite/changelog.gz" | head -n 1)"
[[ "$changelog_top" == "feedsuite ($version) "* ]] || fail "the changelog's latest entry is not $version: $changelog_top"

for entry in ruduva_rir28 pelvan_riz10; do
  desktop-file-validate "$pkg/usr/share/applications/$entry.desktop" || fail "$entry.desktop does not validate"
  exec_line="$(sed -n 's/^Exec=//p' "$pkg/usr/share/applications/$entry.desktop")"
  [ -x "$pkg/usr/bin/${exec_line%% *}" ] || fail "$entry.desktop starts ${exec_line%% *}, which is not in usr/bin"
done

# Problem files (*.PKD) and set files (*.PCK) open with their program. Installing the package runs the
# triggers of shared-mime-info (update-mime-database) and desktop-file-utils (update-desktop-database)
# on /usr/share; here they run on the unpacked tree, which the desktop's look-ups then find first in
# XDG_DATA_DIRS, in an environment of no desktop and no user choices.
for tool in update-mime-database update-desktop-database xdg-mime; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (bash scripts/setup.sh installs it)"
done
XDG_DATA_DIRS="$pkg/usr/share:/usr/local/share:/usr/share" update-mime-database "$pkg/usr/share/mime" || fail "update-mime-database rejects the file types"
update-desktop-database "$pkg/usr/share/applications" || fail "update-desktop-database failed"
mkdir -p "$root/xdg/home" "$root/xdg/config"
for pair in "pkd application/x-feedsuite-problem ruduva_rir28.desktop" \
            "pck application/x-feedsuite-set pelvan_riz10.desktop"; do
  read -r extension type entry <<<"$pair"
  grep -qx "50:$type:\*.$extension" "$pkg/usr/share/mime/globs2" ||
    fail "*.$extension is not $type: $(cat "$pkg/usr/share/mime/globs2")"
  default="$(env -i PATH="$PATH" HOME="$root/xdg/home" XDG_CONFIG_HOME="$root/xdg/home/.config" \
               XDG_DATA_HOME="$root/xdg/home/.local/share" XDG_CONFIG_DIRS="$root/xdg/config" \
               XDG_DATA_DIRS="$pkg/usr/share:/usr/local/share:/usr/share" xdg-mime query default "$type")"
  [ "$default" = "$entry" ] || fail "xdg-mime query default $type names '$default', not $entry"
done

# The first start of the unpacked program. The installed settings file stays the system-wide fallback;
# the user's own file points the program folder into the unpacked root, as PKpath would on a system
# where the package is installed.
home="$root/home"
mkdir -p "$home/.config/feedsuite" "$home/Documents" "$root/runtime"
chmod 700 "$root/runtime"
printf '[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=%s\n' "$pkg/usr/share/feedsuite" \
  > "$home/.config/feedsuite/HKEY_LOCAL_MACHINE.ini"
rc=0
env HOME="$home" XDG_CONFIG_HOME="$home/.config" FEEDSUITE_CONFIG_DIR="$home/.config/feedsuite" \
    FEEDSUITE_SYSTEM_CONFIG_DIR="$pkg/etc/xdg/feedsuite" XDG_DOCUMENTS_DIR="$home/Documents" \
    XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=offscreen FEEDSUITE_SMOKE_START=1 \
    timeout --kill-after=10 120 "$pkg/usr/bin/Ruduva_Rir28" || rc=$?
[ "$rc" = 0 ] || fail "the unpacked program did not reach its first dialog ($rc)"
userroot="$home/Documents/Ruduva_Rir28 Veriler"
for file in PVNREFMAT.DBF Data/ORNEK1.PKD; do
  [ -f "$userroot/$file" ] || fail "the first start did not prepare $userroot/$file"
done
echo "check_package: $deb passed"
