#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking the suite needs.
# Idempotent: only packages that are missing are installed, and apt-get runs only then.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-serialport-dev qt6-qpa-plugins qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  libcurl4-openssl-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev libglpk-dev glpk-utils linux-perf
  python3 python3-dbf python3-dbfread python3-pyftpdlib python3-openssl
  poppler-utils qpdf
  xvfb xauth fonts-dejavu-core fonts-urw-base35 adwaita-icon-theme desktop-file-utils
  lintian xdg-utils shared-mime-info man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Another package manager (a desktop's automatic updates, a software centre) may hold apt's locks for a
# while: wait for it, up to ten minutes, and say so, instead of ending at once with "Could not get lock".
lock_wait=600

# The package lists' lock, which apt-get update takes, has no timeout of apt's own: the update is tried
# again every 5 seconds while another holds it.
waited=0
until errors=$($SUDO apt-get update -qq 2>&1 >/dev/null); do
    if ! grep -q "Could not get lock" <<<"$errors" || [ "$waited" -ge "$lock_wait" ]; then
        echo "$errors" >&2
        exit 100
    fi
    if [ "$waited" -eq 0 ]; then
        echo "setup: waiting up to $lock_wait s for another package manager to finish:" \
             "$(grep -m1 "Could not get lock" <<<"$errors" | sed 's/^E: //')"
    fi
    sleep 5
    waited=$((waited + 5))
done

# The dpkg locks: apt-get waits for them itself (DPkg::Lock::Timeout), silently when quiet, so the holder
# is named first, read from the kernel's list of locks (/proc/locks: pid, then device:inode).
lock_holder() {
    local lock inode pid
    for lock in "$@"; do
        [ -e "$lock" ] || continue
        inode=$(stat -c %i "$lock")
        pid=$(awk -v inode="$inode" '$2 != "->" { n = split($6, id, ":"); if (id[n] == inode) { print $5; exit } }' /proc/locks)
        if [ -n "$pid" ]; then
            echo "$(cat "/proc/$pid/comm" 2>/dev/null || echo "process") (process $pid) holds $lock"
            return
        fi
    done
}
holder=$(lock_holder /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/cache/apt/archives/lock)
if [ -n "$holder" ]; then
    echo "setup: waiting up to $lock_wait s for another package manager to finish: $holder"
fi
$SUDO apt-get install -y -qq -o DPkg::Lock::Timeout="$lock_wait" --no-install-recommends "${missing[@]}"
