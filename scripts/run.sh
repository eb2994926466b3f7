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
cmake --build "$BUILD_DIR" -j "$(nproc)"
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
PROGDIR="$PREFIX/share/feedsuite"

# What the installer writes: the program folder under the settings key.
ini="$SYSTEM_DIR/HKEY_LOCAL_MACHINE.ini"
if ! grep -q '^PKpath=' "$ini" 2>/dev/null; then
  mkdir -p "$SYSTEM_DIR"
  printf '[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=%s\nPKrmdo=1\n' "$PROGDIR" > "$ini"
fi

# The user data root from the shipped defaults, when missing.
docs="${XDG_DOCUMENTS_DIR:-$HOME/Documents}"
userroot="$docs/$program Veriler"
if [ ! -d "$userroot" ] && [ -d "$PROGDIR/user-data" ]; then
  mkdir -p "$userroot"
  cp -r "$PROGDIR/user-data/." "$userroot/"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found, starting $program under xvfb-run (nothing will be visible)"
  exec xvfb-run -a "$PREFIX/bin/$program" "$@"
fi
exec "$PREFIX/bin/$program" "$@"
