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
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
