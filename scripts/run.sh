#!/usr/bin/env bash
# Installs what is missing, builds, installs into ./install and starts the single-mix program with its
# default data, prepared as an installer would on a first run. Runs under xvfb-run when there is no
# display. Pass "Pelvan_Riz10" as the first argument to start the multi-mix program instead.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-$here/build}"
PREFIX="$here/install"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null
# Only what is installed: the two programs and the default data (tests and benchmarks are test.sh's).
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Ruduva_Rir28 Pelvan_Riz10 feedsuite_default_data
cmake --install "$BUILD_DIR" >/dev/null

program="Ruduva_Rir28"
if [ "${1:-}" = "Pelvan_Riz10" ] || [ "${1:-}" = "Ruduva_Rir28" ]; then program="$1"; shift; fi

# A private first-run environment: settings, documents and runtime folders below ./.run, so that trying
# the program leaves the user's own settings and documents untouched. RUN_IN_HOME=1 uses the real ones.
if [ "${RUN_IN_HOME:-0}" != "1" ]; then
  export XDG_CONFIG_HOME="$here/.run/config"
  export FEEDSUITE_CONFIG_DIR="$XDG_CONFIG_HOME/feedsuite"
  export FEEDSUITE_SYSTEM_CONFIG_DIR="$here/.run/system-config"
  export XDG_DOCUMENTS_DIR="$here/.run/Documents"
  mkdir -p "$FEEDSUITE_CONFIG_DIR" "$FEEDSUITE_SYSTEM_CONFIG_DIR" "$XDG_DOCUMENTS_DIR"
fi
SYSTEM_DIR="${FEEDSUITE_SYSTEM_CONFIG_DIR:-/etc/xdg/feedsuite}"
USER_CONFIG_DIR="${FEEDSUITE_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/feedsuite}"
PROGDIR="$PREFIX/share/feedsuite"

# What the installer writes: the program folder under the settings key, in the system-wide settings
# file that the programs read as fallback. When that folder cannot be written (a real system folder and
# no rights), the value goes into the user's own settings file instead.
write_install_settings() {
  local ini="$1/HKEY_LOCAL_MACHINE.ini"
  grep -q '^PKpath=' "$ini" 2>/dev/null && return 0
  grep -q '^\[Software\\Harmanlab_Int\\PK8Setings\]' "$ini" 2>/dev/null && return 1
  mkdir -p "$1" 2>/dev/null || return 1
  [ -w "$1" ] || return 1
  printf '[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=%s\nPKrmdo=1\n' "$PROGDIR" >> "$ini"
}
if ! grep -q '^PKpath=' "$USER_CONFIG_DIR/HKEY_LOCAL_MACHINE.ini" 2>/dev/null; then
  if ! write_install_settings "$SYSTEM_DIR"; then
    echo "run: $SYSTEM_DIR cannot be written, keeping the program folder in $USER_CONFIG_DIR"
    write_install_settings "$USER_CONFIG_DIR" || {
      echo "run: the settings key in $USER_CONFIG_DIR/HKEY_LOCAL_MACHINE.ini has no PKpath; add PKpath=$PROGDIR" >&2
      exit 1
    }
  fi
fi

# The user data root (shared by both programs) from the shipped defaults when missing, with its
# working folders. The program itself does the same at every start for whatever is missing, without
# replacing anything the user has.
if [ -n "${XDG_DOCUMENTS_DIR:-}" ]; then
  docs="$XDG_DOCUMENTS_DIR"
elif command -v xdg-user-dir >/dev/null 2>&1; then
  docs="$(xdg-user-dir DOCUMENTS)"
else
  docs="$HOME/Documents"
fi
userroot="$docs/Ruduva_Rir28 Veriler"
if [ ! -d "$userroot" ]; then
  mkdir -p "$userroot"
  if [ -d "$PROGDIR/user-data" ]; then cp -r "$PROGDIR/user-data/." "$userroot/"; fi
fi
mkdir -p "$userroot/Data" "$userroot/Temp_Data" "$userroot/PDF_Data" "$userroot/PDF_Out"

if [ "$program" = "Ruduva_Rir28" ]; then
  echo "run: the application-selection dialog opens first; the user table starts with the default account KMWB"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found, starting $program under xvfb-run (nothing will be visible)"
  exec xvfb-run -a "$PREFIX/bin/$program" "$@"
fi
exec "$PREFIX/bin/$program" "$@"
