#!/usr/bin/env bash
# Installs what is missing, builds what the install needs, installs into ./install and starts the
# single-mix program with its default data, prepared as an installer would on a first run. Runs under
# xvfb-run when there is no display. Pass "Pelvan_Riz10" as the first argument to start the multi-mix
# program instead.
#
# --smoke: starts the installed single-mix program offscreen in a fresh private environment
# (.run/smoke), waits until its first dialog is shown and ends with 0; non-zero when the program dies,
# shows an error box or does not reach a dialog within $SMOKE_TIMEOUT seconds (default 120).
# JOBS sets the parallel build jobs (default: all processors).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/scripts/build_env.sh"
interruptible "$@"
cd "$here"

program="Ruduva_Rir28"
smoke=0
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) smoke=1; shift ;;
    Pelvan_Riz10|Ruduva_Rir28) program="$1"; shift ;;
    *) break ;;
  esac
done
if [ "$smoke" = 1 ] && [ "$program" != "Ruduva_Rir28" ]; then
  echo "run: the smoke start is there for Ruduva_Rir28 only" >&2
  exit 2
fi

bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-$here/build}"
PREFIX="$here/install"
JOBS="${JOBS:-$(nproc)}"
# The test command's configuration, so that the test command builds only what the install did not need;
# exactly what the install rules take from the build (feedsuite_install_parts; the tests and benchmarks
# are test.sh's). A warning that the tree's own compiler does not give does not stop the program from
# starting (build_past_warnings); an interrupt of the build or of the install ends the command there:
# nothing is installed or started after it (in_own_group).
build_past_warnings "$BUILD_DIR" feedsuite_install_parts "the programs and their data" -DCMAKE_INSTALL_PREFIX="$PREFIX"
in_own_group install cmake --install "$BUILD_DIR" >/dev/null

# A private first-run environment: settings, documents and runtime folders below ./.run, so that trying
# the program leaves the user's own settings and documents untouched. RUN_IN_HOME=1 uses the real ones.
# The smoke start has one of its own below .run/smoke, made afresh each time, with its own runtime folder
# so that a program started by the run command does not hold its single-instance lock.
runroot="$here/.run"
if [ "$smoke" = 1 ]; then
  runroot="$here/.run/smoke"
  rm -rf "$runroot"
  export XDG_RUNTIME_DIR="$runroot/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
if [ "${RUN_IN_HOME:-0}" != "1" ] || [ "$smoke" = 1 ]; then
  export XDG_CONFIG_HOME="$runroot/config"
  export FEEDSUITE_CONFIG_DIR="$XDG_CONFIG_HOME/feedsuite"
  export FEEDSUITE_SYSTEM_CONFIG_DIR="$runroot/system-config"
  export XDG_DOCUMENTS_DIR="$runroot/Documents"
  mkdir -p "$FEEDSUITE_CONFIG_DIR" "$FEEDSUITE_SYSTEM_CONFIG_DIR" "$XDG_DOCUMENTS_DIR"
fi
SYSTEM_DIR="${FEEDSUITE_SYSTEM_CONFIG_DIR:-/etc/xdg/feedsuite}"
USER_CONFIG_DIR="${FEEDSUITE_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/feedsuite}"
PROGDIR="$PREFIX/share/feedsuite"
INSTALL_SETTINGS="$PREFIX/etc/xdg/feedsuite/HKEY_LOCAL_MACHINE.ini"

# What the installer writes (the install's settings file: the program folder and the price source under
# the settings key), in the system-wide settings file that the programs read as fallback. When that
# folder cannot be written (a real system folder and no rights), the values go into the user's own
# settings file instead.
write_install_settings() {
  local ini="$1/HKEY_LOCAL_MACHINE.ini"
  grep -q '^PKpath=' "$ini" 2>/dev/null && return 0
  grep -q '^\[Software\\Harmanlab_Int\\PK8Setings\]' "$ini" 2>/dev/null && return 1
  mkdir -p "$1" 2>/dev/null || return 1
  [ -w "$1" ] || return 1
  cat "$INSTALL_SETTINGS" >> "$ini"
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
# replacing anything the user has; the smoke start leaves it to the program and checks it afterwards.
if [ -n "${XDG_DOCUMENTS_DIR:-}" ]; then
  docs="$XDG_DOCUMENTS_DIR"
elif command -v xdg-user-dir >/dev/null 2>&1; then
  docs="$(xdg-user-dir DOCUMENTS)"
else
  docs="$HOME/Documents"
fi
userroot="$docs/Ruduva_Rir28 Veriler"
if [ "$smoke" != 1 ]; then
  if [ ! -d "$userroot" ]; then
    mkdir -p "$userroot"
    if [ -d "$PROGDIR/user-data" ]; then cp -r "$PROGDIR/user-data/." "$userroot/"; fi
  fi
  mkdir -p "$userroot/Data" "$userroot/Temp_Data" "$userroot/PDF_Data" "$userroot/PDF_Out"
fi

if [ "$smoke" = 1 ]; then
  echo "run: smoke start of the installed $program (offscreen, $runroot)"
  export FEEDSUITE_SMOKE_START=1
  export QT_QPA_PLATFORM=offscreen
  rc=0
  in_own_group "smoke start" timeout --kill-after=10 "${SMOKE_TIMEOUT:-120}" "$PREFIX/bin/$program" "$@" || rc=$?
  if [ "$rc" = 0 ] && [ ! -f "$userroot/PVNREFMAT.DBF" ]; then
    echo "run: the first start did not prepare the user data root $userroot" >&2
    rc=1
  fi
  if [ "$rc" = 0 ]; then echo "run: smoke start passed"; else echo "run: smoke start failed ($rc)" >&2; fi
  exit "$rc"
fi

if [ "$program" = "Ruduva_Rir28" ]; then
  echo "run: the application-selection dialog opens first; the user table starts with the default account KMWB"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found, starting $program under xvfb-run (nothing will be visible)"
  exec xvfb-run -a "$PREFIX/bin/$program" "$@"
fi
exec "$PREFIX/bin/$program" "$@"
